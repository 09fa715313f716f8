// mousebutton: a mouse button as SDL's button index. Any index is a valid value; five are named
// for scripts.
#pragma once

#include <SDL.h>
#include <cstdint>

enum class mousebutton : int32_t {
  left = SDL_BUTTON_LEFT,
  middle = SDL_BUTTON_MIDDLE,
  right = SDL_BUTTON_RIGHT,
  x1 = SDL_BUTTON_X1,
  x2 = SDL_BUTTON_X2,
};
