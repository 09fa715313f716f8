#include "engine/frameclock.hpp"

#include <algorithm>

void frameclock::tick(uint64_t now, uint64_t frequency, double first_delta) {
  const auto per_second = static_cast<double>(frequency);
  if (!started_) {
    started_ = true;
    first_ = now;
    delta_ = first_delta;
  } else {
    // Unsigned differences: a counter that wraps still gives the time between.
    delta_ = std::min(static_cast<double>(now - previous_) / per_second, max_delta);
  }
  previous_ = now;
  elapsed_ = static_cast<double>(now - first_) / per_second;
}
