// systemfont: the bytes of the default font the engine falls back on, for trees that carry a font.
#pragma once

#include "graphics/font.hpp"

#include <fstream>
#include <iterator>
#include <string>

inline std::string system_font() {
  std::ifstream file(font::default_path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
