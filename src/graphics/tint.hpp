// tint: the colour and opacity a texture is modulated with when it is drawn, packed so that the
// modulation a texture last had is compared in one step.
#pragma once

#include <SDL.h>
#include <cstdint>

struct tint {
  uint8_t red = 255;
  uint8_t green = 255;
  uint8_t blue = 255;
  uint8_t alpha = 255;

  // Alpha in the low byte, then red, green and blue.
  uint32_t packed() const {
    return static_cast<uint32_t>(alpha) | static_cast<uint32_t>(red) << 8 |
           static_cast<uint32_t>(green) << 16 | static_cast<uint32_t>(blue) << 24;
  }
  // White at this alpha, as an image without a tint is drawn.
  static constexpr uint32_t white(uint8_t alpha) { return 0xFFFFFF00u | alpha; }

  // Sets the texture's modulation to `wanted` where it differs from `current`, the packed
  // modulation the texture has now, and records it there.
  static void apply(SDL_Texture* texture, uint32_t& current, uint32_t wanted) {
    if (((wanted ^ current) & 0xFFu) != 0) {
      SDL_SetTextureAlphaMod(texture, static_cast<uint8_t>(wanted));
    }
    if (((wanted ^ current) & 0xFFFFFF00u) != 0) {
      SDL_SetTextureColorMod(texture, static_cast<uint8_t>(wanted >> 8),
                             static_cast<uint8_t>(wanted >> 16),
                             static_cast<uint8_t>(wanted >> 24));
    }
    current = wanted;
  }
};
