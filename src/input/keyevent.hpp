// keyevent: a key as SDL's layout-dependent key code. Any code is a valid value; the five named
// here are the script API's KeyEvent.
#pragma once

#include <SDL.h>
#include <cstdint>

enum class keyevent : int32_t {
  w = SDLK_w,
  a = SDLK_a,
  s = SDLK_s,
  d = SDLK_d,
  space = SDLK_SPACE,
};
