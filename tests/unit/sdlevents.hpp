// sdlevents: SDL events made by hand, as the platform would queue them, for the input tests.
#pragma once

#include <SDL.h>
#include <string>

inline SDL_Event quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  return event;
}

// A key event whose scan code deliberately names another key than its key code.
inline SDL_Event key(Uint32 type, SDL_Keycode code, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = repeat;
  event.key.keysym.sym = code;
  event.key.keysym.scancode = code == SDLK_q ? SDL_SCANCODE_A : SDL_SCANCODE_Q;
  return event;
}
inline SDL_Event down(SDL_Keycode code, Uint8 repeat = 0) {
  return key(SDL_KEYDOWN, code, repeat);
}
inline SDL_Event up(SDL_Keycode code) {
  return key(SDL_KEYUP, code);
}

inline std::string code(SDL_Keycode k) {
  return std::to_string(k);
}

inline SDL_Event motion(Sint32 x, Sint32 y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}
inline SDL_Event button(Uint32 type, Uint8 index) {
  SDL_Event event{};
  event.type = type;
  event.button.button = index;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = 5;
  event.button.y = 6;
  return event;
}
inline SDL_Event click(Uint8 index) {
  return button(SDL_MOUSEBUTTONDOWN, index);
}
inline SDL_Event unclick(Uint8 index) {
  return button(SDL_MOUSEBUTTONUP, index);
}
// The integer fields are what older SDL reported; the precise ones are what is read.
inline SDL_Event wheel(float x, float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.x = 7;
  event.wheel.y = 7;
  event.wheel.preciseX = x;
  event.wheel.preciseY = y;
  event.wheel.direction = direction;
  return event;
}
