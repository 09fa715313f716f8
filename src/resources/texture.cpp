/*
 * Turns surfaces into textures of the shared renderer and draws them, turned and tinted. A
 * constructor uploads the pixels once and keeps their size; the draw methods then change only the
 * texture's modulation, which modulation_ records for both of them. Each texture shares ownership
 * of its renderer.
 */
#include "resources/texture.hpp"

#include "platform/failure.hpp"

#include <algorithm>

namespace {
// The longest side, whatever the renderer reports: drawn at an angle, a renderer that rotates in
// software allocates the rotated bounding box, which for 8192 x 2048 is about 200 MiB.
constexpr int32_t max_side = 8192;
} // namespace

// The order of the members matters: renderer_ is set before texture_ is created from it, and
// outlives texture_ on destruction, as SDL textures must not be destroyed after their renderer.
texture::texture(std::shared_ptr<renderer> renderer, SDL_Surface& pixels, std::string_view what)
    : renderer_(std::move(renderer)), dimensions_(pixels.w, pixels.h),
      texture_(SDL_CreateTextureFromSurface(*renderer_, &pixels), SDL_DestroyTexture) {
  if (!texture_) {
    throw failure::error("SDL_CreateTextureFromSurface",
                         "error while creating texture from surface", what, failure::sdl_text());
  }
  // Set explicitly, since SDL otherwise carries over the surface's own blend mode.
  SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
}

texture::texture(std::shared_ptr<renderer> renderer, SDL_Surface& pixels, from_file file)
    : renderer_(std::move(renderer)), dimensions_(pixels.w, pixels.h),
      texture_(SDL_CreateTextureFromSurface(*renderer_, &pixels), SDL_DestroyTexture) {
  if (!texture_) {
    throw failure::error("SDL_CreateTextureFromSurface",
                         "error while creating texture from surface", file.filename);
  }
}

// One pixel is enough, because drawing stretches it to the destination, and white multiplied by a
// tint gives the tint itself. The surface is freed on return, after the texture has copied it.
std::unique_ptr<texture> texture::blank(std::shared_ptr<renderer> renderer) {
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> white(
      SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  if (!white) {
    throw failure::error("SDL_CreateRGBSurfaceWithFormat", "error while creating surface",
                         "rectangle", failure::sdl_text());
  }
  // All four bytes are 255, so this is opaque white in any channel order.
  SDL_FillRect(white.get(), nullptr, 0xFFFFFFFFu);
  return std::make_unique<texture>(std::move(renderer), *white, "rectangle");
}

// Each side is capped by itself: a renderer reporting 16384 x 4096 gives 8192 x 4096. One that
// reports nothing usable, such as a zero side, gives 8192 x 8192.
size texture::side_limit(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.max_texture_width <= 0 ||
      info.max_texture_height <= 0) {
    return size(max_side, max_side);
  }
  return size(std::min(info.max_texture_width, max_side),
              std::min(info.max_texture_height, max_side));
}

// Draws at the texture's own size with its unturned top left corner at x, y; the null centre makes
// SDL turn it about its middle.
void texture::draw(int x, int y, double angle, uint8_t alpha) const {
  // Shared by every entity showing it, each with its own alpha; most frames draw it with the
  // alpha it already has.
  if (const uint32_t wanted = tint::white(alpha); wanted != modulation_) {
    tint::apply(texture_.get(), modulation_, wanted);
  }
  const SDL_Rect destination{x, y, dimensions_.width(), dimensions_.height()};
  SDL_RenderCopyEx(*renderer_, texture_.get(), nullptr, &destination, angle, nullptr,
                   SDL_FLIP_NONE);
}

void texture::draw(const SDL_Rect* source, const SDL_FRect& destination, double angle,
                   const tint& colour) const {
  tint::apply(texture_.get(), modulation_, colour.packed());
  SDL_RenderCopyExF(*renderer_, texture_.get(), source, &destination, angle, nullptr,
                    SDL_FLIP_NONE);
}
