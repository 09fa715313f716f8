/*
 * Counts frames and sums SDL's millisecond ticks until 1000 have passed, then prints the average,
 * so 90 frames in 1500 ms give 60.
 */
#include "engine/framerate.hpp"

#include "platform/fixedtext.hpp"

#include <SDL.h>
#include <fmt/format.h>
#include <iostream>

void framerate::loop(unsigned int) {
  ++frames_;
  const uint32_t now = SDL_GetTicks();
  elapsed_ += now - previous_;
  previous_ = now;
  if (elapsed_ < 1000) {
    return;
  }
  const float rate = static_cast<float>(frames_) / (static_cast<float>(elapsed_) / 1000.0f);
  std::cout << fmt::format(fixedtext::frame_rate, rate) << std::endl;
  elapsed_ = 0;
  frames_ = 0;
}
