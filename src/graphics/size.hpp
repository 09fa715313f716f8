// size: a width and a height in pixels: of an image, a text, a rectangle, the largest texture.
#pragma once

#include <cstdint>

class size {
public:
  size(int32_t width = 0, int32_t height = 0) : width_(width), height_(height) {}
  virtual ~size() = default;

  int32_t width() const { return width_; }
  int32_t height() const { return height_; }

private:
  int32_t width_;
  int32_t height_;
};
