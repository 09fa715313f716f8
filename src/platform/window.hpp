// window: exclusive owner of the one SDL window of an engine.
#pragma once

#include <SDL.h>
#include <memory>
#include <string>

class window {
public:
  // A centred window; full screen is the real video-mode switch. Throws std::runtime_error.
  window(const std::string& title, int width, int height, bool fullscreen);

  SDL_Window* handle() const { return window_.get(); }

private:
  std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window_;
};
