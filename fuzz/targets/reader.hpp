// reader: a fuzz input read front to back as values of any type; past its end, zeros.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

class reader {
public:
  reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  template <typename T> T next() {
    T value{};
    const size_t take = std::min(sizeof value, size_ - std::min(at_, size_));
    std::memcpy(&value, data_ + std::min(at_, size_), take);
    at_ += sizeof value;
    return value;
  }
  // A number within the bounds the script API checks: a fraction of the way from low to high.
  float within(float low, float high) { return low + (high - low) * (next<uint16_t>() / 65535.0f); }

private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};
