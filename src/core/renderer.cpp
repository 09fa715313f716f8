/*
 * Creates an accelerated SDL renderer synchronised to the display's refresh, to be destroyed with
 * its owner, and throws on failure.
 */
#include "core/renderer.hpp"

#include <fmt/format.h>
#include <stdexcept>

renderer::renderer(SDL_Window* window)
    : renderer_(
          SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC),
          SDL_DestroyRenderer) {
  if (!renderer_) {
    throw std::runtime_error(
        fmt::format("[SDL_CreateRenderer] failed to create renderer: {}", SDL_GetError()));
  }
}
