/*
 * Holds an image's width and height against the pixel cap and a limit per side; a caller whose
 * library already refused the size can go straight to the throw.
 */
#include "graphics/imagesize.hpp"

#include "graphics/texture.hpp"
#include "platform/failure.hpp"

#include <fmt/format.h>
#include <string>

void imagesize::refuse(std::string_view call, uint64_t width, uint64_t height, size limit,
                       std::string_view filename) {
  // An image over both bounds is reported by its pixels.
  const std::string reason =
      width * height > texture::max_pixels
          ? fmt::format("{}x{} is more than {} pixels", width, height, texture::max_pixels)
          : fmt::format("{}x{} is more than {}x{}", width, height, limit.width(), limit.height());
  throw failure::error(call, "image larger than the engine takes", filename, reason);
}

void imagesize::check(std::string_view call, uint64_t width, uint64_t height, size limit,
                      std::string_view filename) {
  // Sides equal to the limit pass; in 64 bits the product of two 32-bit sides cannot wrap.
  if (width * height > texture::max_pixels || width > static_cast<uint64_t>(limit.width()) ||
      height > static_cast<uint64_t>(limit.height())) {
    refuse(call, width, height, limit, filename);
  }
}
