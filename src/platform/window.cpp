#include "platform/window.hpp"

#include "platform/failure.hpp"
#include "platform/fixedtext.hpp"

window::window(const std::string& title, int width, int height, bool fullscreen)
    : window_(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height, SDL_WINDOW_SHOWN | (fullscreen ? SDL_WINDOW_FULLSCREEN : 0)),
              SDL_DestroyWindow) {
  if (!window_) {
    throw failure::error(fixedtext::create_window, failure::sdl_text());
  }
}
