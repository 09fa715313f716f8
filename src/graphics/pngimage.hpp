// pngimage: the image of one PNG file as RGBA32 pixels, decoded by libspng within the engine's
// limits on sides, pixels and chunks. Any bit depth and colour type: 16-bit samples are cut to 8,
// palette, grey and tRNS transparency come out as RGBA.
#pragma once

#include "graphics/size.hpp"

#include <SDL.h>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct spng_ctx;

class pngimage {
public:
  // A name ending in ".png", in any case: such a file is decoded as PNG, any other name as AVIF.
  static bool named(std::string_view filename);

  // Reads the header of `bytes`, which must outlive the object; throws std::runtime_error naming
  // `filename` when it is no PNG or its image is larger than `limit` or than a texture may be.
  pngimage(std::span<const uint8_t> bytes, size limit, const std::string& filename);

  using surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
  // The whole image, decoded once; throws std::runtime_error naming the file on damaged data.
  surface decode();

  // The most bytes of one chunk besides the image data, and of all chunks that libspng keeps
  // (text, colour profile, Exif), decompressed ones included.
  static constexpr size_t max_chunk_bytes = 8 << 20;
  static constexpr size_t max_kept_chunk_bytes = 16 << 20;

private:
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> context_;
  std::string filename_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
};
