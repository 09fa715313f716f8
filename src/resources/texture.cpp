/*
 * Turns an SDL surface into a texture of the shared renderer and draws it turned and tinted.
 * Between draws, modulation_ mirrors the colour and alpha SDL last received, so drawing twice with
 * the same tint sends no modulation the second time.
 */
#include "resources/texture.hpp"

#include "platform/failure.hpp"

// The header declares renderer_ before texture_, so the upload can already use it, and the texture
// is destroyed while its renderer is still held.
texture::texture(std::shared_ptr<renderer> renderer, SDL_Surface& pixels, const char* what)
    : renderer_(std::move(renderer)), dimensions_(pixels.w, pixels.h),
      texture_(SDL_CreateTextureFromSurface(*renderer_, &pixels), SDL_DestroyTexture) {
  if (!texture_) {
    throw failure::error("SDL_CreateTextureFromSurface",
                         "error while creating texture from surface", what, failure::sdl_text());
  }
  SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
}

std::unique_ptr<texture> texture::blank(std::shared_ptr<renderer> renderer) {
  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> white(
      SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  if (!white) {
    throw failure::error("SDL_CreateRGBSurfaceWithFormat", "error while creating surface",
                         "rectangle", failure::sdl_text());
  }
  // All bits set is opaque white whatever the channel order.
  SDL_FillRect(white.get(), nullptr, 0xFFFFFFFFu);
  return std::make_unique<texture>(std::move(renderer), *white, "rectangle");
}

void texture::draw(const SDL_Rect* source, const SDL_FRect& destination, double angle,
                   const tint& colour) const {
  tint::apply(texture_.get(), modulation_, colour.packed());
  SDL_RenderCopyExF(*renderer_, texture_.get(), source, &destination, angle, nullptr,
                    SDL_FLIP_NONE);
}
