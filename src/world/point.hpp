// point: an integer coordinate pair for scripts.
#pragma once

#include <cstdint>

class point {
public:
  point(int32_t x, int32_t y) : x_(x), y_(y) {}

  int32_t x() const { return x_; }
  int32_t y() const { return y_; }
  void set_x(int32_t x) { x_ = x; }
  void set_y(int32_t y) { y_ = y; }

private:
  int32_t x_;
  int32_t y_;
};
