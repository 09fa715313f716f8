// surfaces: comparing what two drawings made, pixel for pixel.
#pragma once

#include <SDL.h>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>

// Both surfaces must use 4 bytes per pixel, as the row length below assumes, and have pixels that
// can be read directly.
inline testing::AssertionResult same_pixels(const SDL_Surface* a, const SDL_Surface* b) {
  if (a == nullptr || b == nullptr) {
    // Two nulls count as the same; a single null is a failure.
    return a == b ? testing::AssertionSuccess() : testing::AssertionFailure() << "one surface";
  }
  if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) {
    return testing::AssertionFailure() << a->w << "x" << a->h << " against " << b->w << "x" << b->h;
  }
  for (int y = 0; y < a->h; ++y) {
    // Goes row by row because the pitches may differ and may include padding, which is not
    // compared.
    if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + ptrdiff_t(y) * a->pitch,
                    static_cast<const uint8_t*>(b->pixels) + ptrdiff_t(y) * b->pitch,
                    size_t(a->w) * 4) != 0) {
      return testing::AssertionFailure() << "row " << y << " differs";
    }
  }
  return testing::AssertionSuccess();
}
