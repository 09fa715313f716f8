// fontmetrics: a copy of a TrueType font with hostile metrics, made from a system font when a
// test or benchmark runs, so that no font file is committed.
#pragma once

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace fontmetrics {
// A copy of a TrueType font with its metrics set: the hhea table's ascender, descender and line
// gap, and, when `advance` is given, every advance width of hmtx.
struct metrics {
  int ascent, descent, gap;
  int advance = -1;
};

inline uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b.at(at)) << 24 | uint32_t(b.at(at + 1)) << 16 | uint32_t(b.at(at + 2)) << 8 |
         b.at(at + 3);
}
inline void put16(std::vector<uint8_t>& b, size_t at, int value) {
  b.at(at) = uint8_t(uint16_t(value) >> 8);
  b.at(at + 1) = uint8_t(value);
}

inline std::vector<uint8_t> with_metrics(std::vector<uint8_t> font, const metrics& m) {
  const auto table = [&](const char* tag) -> size_t {
    const size_t count = size_t(font.at(4)) << 8 | font.at(5);
    for (size_t i = 0; i < count; ++i) {
      if (std::memcmp(&font.at(12 + 16 * i), tag, 4) == 0) {
        return be32(font, 12 + 16 * i + 8);
      }
    }
    throw std::runtime_error(std::string("no table ") + tag);
  };
  const size_t hhea = table("hhea");
  put16(font, hhea + 4, m.ascent);
  put16(font, hhea + 6, m.descent);
  put16(font, hhea + 8, m.gap);
  if (m.advance >= 0) {
    const size_t hmtx = table("hmtx");
    const size_t count = size_t(font.at(hhea + 34)) << 8 | font.at(hhea + 35);
    put16(font, hhea + 10, m.advance);
    for (size_t i = 0; i < count; ++i) {
      put16(font, hmtx + 4 * i, m.advance);
    }
  }
  return font;
}
} // namespace fontmetrics
