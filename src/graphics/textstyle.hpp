// textstyle: how a text is laid out beyond its lines: wrapped to a width, aligned, spaced, and
// the direction and script its characters are shaped in.
#pragma once

#include <cstdint>
#include <string>

struct textstyle {
  enum class alignment : uint8_t { left, center, right, justify };
  enum class direction : uint8_t { automatic, ltr, rtl };
  // The widest wrap, in pixels: the widest texture a renderer is asked for.
  static constexpr int max_wrap = 16384;
  static constexpr double max_line_spacing = 16.0;

  // 0: no wrapping, each line as wide as it is.
  int wrap = 0;
  alignment align = alignment::left;
  // Times the font's line skip from one line to the next.
  double line_spacing = 1.0;
  // Of each paragraph: automatic takes it from its first strong character.
  direction dir = direction::automatic;
  // An ISO 15924 tag such as "Arab"; empty: each run's own, found from its characters.
  std::string script;

  bool plain() const {
    return wrap == 0 && align == alignment::left && line_spacing == 1.0 &&
           dir == direction::automatic && script.empty();
  }
  bool operator==(const textstyle&) const = default;
};
