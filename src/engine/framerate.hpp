// framerate: prints the measured frames per second, with one decimal, about once a second.
#pragma once

#include "engine/loopable.hpp"

#include <cstdint>

class framerate : public loopable {
public:
  // Measures with its own clock reads; the frame duration is not used.
  void loop(unsigned int delta) override;

private:
  uint64_t frames_ = 0;
  uint32_t elapsed_ = 0;
  uint32_t previous_ = 0;
};
