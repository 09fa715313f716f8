// renderer: exclusive owner of the SDL renderer that textures, drawing and presenting go through.
#pragma once

#include <SDL.h>
#include <memory>

class renderer {
public:
  // Accelerated and paced by the display's refresh. Throws std::runtime_error.
  explicit renderer(SDL_Window* window);

  operator SDL_Renderer*() const { return renderer_.get(); }

private:
  std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)> renderer_;
};
