// frameclock: the game's time, read once at the start of every frame from a counter.
#pragma once

#include <cstdint>

class frameclock {
public:
  // A longer gap between two frames (a stall: a sleep, a suspended machine, a debugger) counts as
  // this many seconds, so that nothing in the game leaps across the screen after it.
  static constexpr double max_delta = 0.25;

  // A frame starts at counter value `now`, which counts `frequency` per second. The first frame
  // has no frame before it: its delta is `first_delta`.
  void tick(uint64_t now, uint64_t frequency, double first_delta);
  bool started() const { return started_; }

  // Seconds from the previous frame's start to this one's, at most max_delta. 0 before the
  // first frame.
  double delta() const { return delta_; }
  // Seconds from the first frame's start to this one's, as they passed. 0 before the first.
  double elapsed() const { return elapsed_; }

private:
  bool started_ = false;
  uint64_t first_ = 0;
  uint64_t previous_ = 0;
  double delta_ = 0;
  double elapsed_ = 0;
};
