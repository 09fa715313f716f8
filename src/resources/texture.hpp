// texture: a texture of the shared renderer made from pixels the engine drew itself (a text, the
// blank that rectangles are drawn with), with its size. Owned by whoever shows it.
#pragma once

#include "platform/renderer.hpp"
#include "resources/size.hpp"
#include "resources/tint.hpp"

#include <SDL.h>
#include <cstdint>
#include <memory>

class texture {
public:
  // Uploads the surface's pixels, blended by alpha. Throws std::runtime_error naming `what`.
  texture(std::shared_ptr<renderer> renderer, SDL_Surface& pixels, const char* what);
  // A width x height block of white, to be tinted.
  static std::unique_ptr<texture> blank(std::shared_ptr<renderer> renderer);
  texture(const texture&) = delete;
  texture& operator=(const texture&) = delete;

  const size& dimensions() const { return dimensions_; }

  // The `source` part (nullptr: the whole) into `destination`, turned `angle` degrees clockwise
  // about the destination's centre.
  void draw(const SDL_Rect* source, const SDL_FRect& destination, double angle,
            const tint& colour) const;

private:
  std::shared_ptr<renderer> renderer_;
  size dimensions_;
  std::unique_ptr<SDL_Texture, decltype(&SDL_DestroyTexture)> texture_;
  mutable uint32_t modulation_ = tint::white(255);
};
