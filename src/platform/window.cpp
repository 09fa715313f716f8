/*
 * Creates the SDL window and passes title, size and full-screen changes on to it. The getters ask
 * SDL each time, so changes made by the player or the system show too. set_title and set_size
 * check their arguments first, because the SDL calls they make return no result to test.
 */
#include "platform/window.hpp"

#include "platform/failure.hpp"
#include "platform/fixedtext.hpp"

#include <fmt/format.h>

window::window(const std::string& title, int width, int height, bool fullscreen, bool resizable)
    : window_(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height,
                               SDL_WINDOW_SHOWN | (fullscreen ? SDL_WINDOW_FULLSCREEN : 0) |
                                   (resizable ? SDL_WINDOW_RESIZABLE : 0)),
              SDL_DestroyWindow) {
  if (!window_) {
    throw failure::error(fixedtext::create_window, failure::sdl_text());
  }
}

std::string window::title() const {
  return SDL_GetWindowTitle(window_.get());
}

void window::set_title(const std::string& title) {
  // SDL takes a C string: the title ends at a NUL byte.
  if (title.find('\0') != std::string::npos) {
    // find counts from 0 and the message from 1: a NUL after two bytes is found at 2 and reported
    // at byte 3.
    throw failure::error("Engine.set_title", "title holds a NUL byte",
                         fmt::format("at byte {}", title.find('\0') + 1));
  }
  SDL_SetWindowTitle(window_.get(), title.c_str());
}

std::pair<int, int> window::size() const {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window_.get(), &w, &h);
  return {w, h};
}

void window::set_size(int width, int height) {
  // Both limits are allowed: 1x16384 passes, while 0x600 throws and leaves the window as it was.
  if (width < min_side || height < min_side || width > max_side || height > max_side) {
    throw failure::error(
        "Engine.set_window_size", "window size out of range",
        fmt::format("{}x{}, expected {} to {} each", width, height, min_side, max_side));
  }
  SDL_SetWindowSize(window_.get(), width, height);
}

bool window::is_fullscreen() const {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test holds for the constructor's full
  // screen and for set_fullscreen's.
  return (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

void window::set_fullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    throw failure::error("SDL_SetWindowFullscreen", "failed to change full screen",
                         failure::sdl_text());
  }
}
