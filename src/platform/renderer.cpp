/*
 * Creates the renderer on the first driver that supports both flags, and throws SDL's reason when
 * creation fails.
 */
#include "platform/renderer.hpp"

#include "platform/failure.hpp"

renderer::renderer(SDL_Window* window)
    : renderer_(
          SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC),
          SDL_DestroyRenderer) {
  if (!renderer_) {
    throw failure::error("SDL_CreateRenderer", "failed to create renderer", failure::sdl_text());
  }
}
