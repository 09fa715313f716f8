/*
 * Creates SDL's renderer with the quadbatch over it, and changes its logical size and integer
 * scaling. The getters ask SDL at each call, so no second copy of these settings can go stale.
 */
#include "platform/renderer.hpp"

#include "platform/failure.hpp"
#include "platform/fixedtext.hpp"

#include <fmt/format.h>

renderer::renderer(SDL_Window* window)
    : renderer_(
          SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC),
          SDL_DestroyRenderer) {
  if (!renderer_) {
    throw failure::error(fixedtext::create_renderer, failure::sdl_text());
  }
  // The batch inspects the renderer it is given, so it is built only after the null check.
  quads_ = std::make_unique<quadbatch>(renderer_.get());
}

renderer::~renderer() = default;

// A quad's indices depend only on its place, so those already written stay right and only the
// missing ones are added. With 2 quads present and 5 asked for, quads 2 to 4 are written from
// element 12 on, starting at vertex 8. Growing may move the list, so an earlier pointer must not
// be kept.
const int* renderer::quad_indices(size_t quads) const {
  if (quad_indices_.size() < quads * 6) {
    const size_t had = quad_indices_.size() / 6;
    quad_indices_.resize(quads * 6);
    ::quad_indices(&quad_indices_[had * 6], had, quads - had);
  }
  return quad_indices_.data();
}

void renderer::set_logical_size(int width, int height) {
  // renderer_.get() below bypasses the conversion operator that flushes, so the held quads are
  // drawn here, under the scaling they were placed for.
  quads_->flush();
  const bool off = width == 0 && height == 0;
  if (!off && (width < 1 || height < 1 || width > max_logical_side || height > max_logical_side)) {
    throw failure::error("Engine.set_logical_size", "logical size out of range",
                         fmt::format("{}x{}, expected 1 to {} each, or 0x0 for none", width, height,
                                     max_logical_side));
  }
  if (SDL_RenderSetLogicalSize(renderer_.get(), width, height) != 0) {
    throw failure::error("SDL_RenderSetLogicalSize", "failed to set logical size",
                         failure::sdl_text());
  }
}

std::pair<int, int> renderer::logical_size() const {
  int w = 0;
  int h = 0;
  SDL_RenderGetLogicalSize(renderer_.get(), &w, &h);
  return {w, h};
}

void renderer::set_integer_scale(bool whole) {
  quads_->flush();
  if (SDL_RenderSetIntegerScale(renderer_.get(), whole ? SDL_TRUE : SDL_FALSE) != 0) {
    throw failure::error("SDL_RenderSetIntegerScale", "failed to set integer scaling",
                         failure::sdl_text());
  }
}

bool renderer::integer_scale() const {
  return SDL_RenderGetIntegerScale(renderer_.get()) == SDL_TRUE;
}
