/*
 * Feeds each row's counter starts to a new frameclock and checks started, delta and elapsed after
 * the last tick, so a row covers the state its whole sequence leaves.
 */
#include "engine/frameclock.hpp"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

// Frame starts given as counter values at 1000 per second.
TEST(frameclock, delta_and_elapsed_follow_the_frame_starts) {
  const struct {
    const char* name;
    std::vector<uint64_t> starts;
    // Only delta is limited: after 0, 10, 3010 it is 0.25, while elapsed keeps the full 3.01.
    double delta;
    double elapsed;
  } cases[] = {
      {"before the first frame", {}, 0.0, 0.0},
      {"the first frame lasts a refresh, whatever came before", {5000}, 0.016, 0.0},
      {"then the time from the frame before", {5000, 5010}, 0.010, 0.010},
      {"a frame of uneven length", {5000, 5010, 5043}, 0.033, 0.043},
      {"a frame of exactly the limit", {0, 250}, 0.25, 0.25},
      {"a stall counts as the limit", {0, 10, 3010}, 0.25, 3.01},
      {"the frame after a stall is its own length", {0, 3000, 3020}, 0.020, 3.02},
      {"no time between two frames", {7, 7}, 0.0, 0.0},
      {"a counter that wraps", {UINT64_MAX - 4, 5}, 0.010, 0.010},
  };
  for (const auto& c : cases) {
    frameclock clock;
    for (const uint64_t start : c.starts) {
      // The 0.016 serves as delta for the first frame only. The wrapping row counts 5 - (2^64 - 5)
      // = 10 ticks in unsigned arithmetic.
      clock.tick(start, 1000, 0.016);
    }
    EXPECT_EQ(clock.started(), !c.starts.empty()) << c.name;
    EXPECT_DOUBLE_EQ(clock.delta(), c.delta) << c.name;
    EXPECT_DOUBLE_EQ(clock.elapsed(), c.elapsed) << c.name;
  }
}
