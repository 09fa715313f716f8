// io: whole-file reads from the mounted asset tree.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace io {
// The whole content of one file of the virtual tree. The view must be NUL-terminated (a
// std::string or a literal). Throws std::runtime_error when the file cannot be opened or read.
std::vector<uint8_t> read(std::string_view filename);
} // namespace io
