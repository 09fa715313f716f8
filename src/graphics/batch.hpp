// batch: how many sprites the renderer is given before it is told to draw them. A GL renderer
// sends its batch through the driver in one go, and a batch with one sprite across the window's
// edge goes whole through the driver's slow clipping path: smaller batches cost less there and
// draw the same pixels.
#pragma once

#include <SDL.h>
#include <cstddef>

class batch {
public:
  static constexpr size_t flush_every = 128;

  // Without a renderer, counts and flushes nothing.
  explicit batch(SDL_Renderer* renderer) : renderer_(renderer) {}

  // After each sprite drawn: every `flush_every`, hands what was drawn to the renderer.
  void drawn() {
    if (++count_ == flush_every) {
      count_ = 0;
      if (renderer_ != nullptr) {
        SDL_RenderFlush(renderer_);
      }
    }
  }

private:
  SDL_Renderer* renderer_;
  size_t count_ = 0;
};
