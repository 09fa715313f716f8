// imagesize: the one refusal of an image larger than the engine takes, for every image decoder,
// so that each says it in the same words.
#pragma once

#include "graphics/size.hpp"

#include <cstdint>
#include <string_view>

namespace imagesize {
// Throws "[call] image larger than the engine takes: filename, error: <why>", naming the pixel
// cap when width x height passes it, else the sides of `limit`.
[[noreturn]] void refuse(std::string_view call, uint64_t width, uint64_t height, size limit,
                         std::string_view filename);
// Refuses as above an image with more pixels than a texture may have or a side beyond `limit`.
void check(std::string_view call, uint64_t width, uint64_t height, size limit,
           std::string_view filename);
} // namespace imagesize
