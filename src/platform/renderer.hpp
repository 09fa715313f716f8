// renderer: exclusive owner of the SDL renderer that textures, drawing and presenting go through.
#pragma once

#include "platform/quadbatch.hpp"

#include <SDL.h>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class renderer {
public:
  // The largest logical side.
  static constexpr int max_logical_side = 16384;

  // Accelerated and paced by the display's refresh. Throws std::runtime_error.
  explicit renderer(SDL_Window* window);

  ~renderer();

  // Whatever reaches SDL's renderer comes after the quads held back (quadbatch), which are
  // drawn first.
  operator SDL_Renderer*() const {
    quads_->flush();
    return renderer_.get();
  }
  // Textured quads drawn below SDL's queue; off on renderers other than OpenGL.
  quadbatch& quads() const { return *quads_; }
  // After each copy drawn through SDL, while the batch is off: every `flush_every`, hands SDL's
  // queue to the driver, whose slow clipping path takes a whole call when one of its sprites
  // crosses the window's edge.
  void copied() const {
    if (++copies_ == flush_every) {
      copies_ = 0;
      SDL_RenderFlush(renderer_.get());
    }
  }
  static constexpr size_t flush_every = 128;
  // Where quads are drawn through SDL: room for the vertices of `quads` quads, kept until the
  // next call, and indices drawing them as triangles 0 1 2 and 0 2 3 each.
  SDL_Vertex* quad_room(size_t quads) const {
    if (quad_room_.size() < quads * 4) {
      quad_room_.resize(quads * 4);
    }
    return quad_room_.data();
  }
  const int* quad_indices(size_t quads) const;

  // Drawn at this size and scaled to the window, letterboxed; 0 x 0 for the window's own size.
  // Throws std::runtime_error for a side out of range, or one side 0 without the other.
  void set_logical_size(int width, int height);
  std::pair<int, int> logical_size() const;
  // Scaled by whole numbers only, for pixel art.
  void set_integer_scale(bool whole);
  bool integer_scale() const;
  // How textures made from now on are filtered when scaled; none chosen: SDL's own choice.
  void set_filter(SDL_ScaleMode mode) { filter_ = mode; }
  std::optional<SDL_ScaleMode> filter() const { return filter_; }
  // Gives a new texture the filter chosen, if any.
  void adopt_filter(SDL_Texture* texture) const {
    if (filter_) {
      SDL_SetTextureScaleMode(texture, *filter_);
    }
  }

private:
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer_;
  // Declared after the renderer, so destroyed before it: its buffers live in its GL context.
  std::unique_ptr<quadbatch> quads_;
  mutable size_t copies_ = 0;
  mutable std::vector<SDL_Vertex> quad_room_;
  mutable std::vector<int> quad_indices_;
  std::optional<SDL_ScaleMode> filter_;
};
