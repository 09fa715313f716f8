#include "platform/renderer.hpp"

#include "platform/failure.hpp"
#include "platform/fixedtext.hpp"

renderer::renderer(SDL_Window* window)
    : renderer_(
          SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC),
          SDL_DestroyRenderer) {
  if (!renderer_) {
    throw failure::error(fixedtext::create_renderer, failure::sdl_text());
  }
}
