/*
 * Opens a centred, visible SDL window that is destroyed with its owner, and throws on failure;
 * fullscreen may switch the display's video mode to fit the size.
 */
#include "core/window.hpp"

#include <fmt/format.h>
#include <stdexcept>

window::window(const std::string& title, int width, int height, bool fullscreen)
    : window_(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_SHOWN | (fullscreen ? SDL_WINDOW_FULLSCREEN : 0)),
              SDL_DestroyWindow) {
  if (!window_) {
    throw std::runtime_error(
        fmt::format("[SDL_CreateWindow] failed to create window: {}", SDL_GetError()));
  }
}
