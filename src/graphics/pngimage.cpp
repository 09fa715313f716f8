/*
 * Turns PNG bytes held in memory into an RGBA32 surface in two steps that share one libspng
 * context. The constructor sets the limits, parses only the header and keeps the sides it
 * accepted; decode() then allocates a surface of those sides and has libspng write the pixels
 * straight into it. A failure in either step is thrown as an error carrying the file's name.
 */
#include "graphics/pngimage.hpp"

#include "graphics/imagesize.hpp"
#include "platform/failure.hpp"
#include "platform/fixedtext.hpp"

#include <SDL.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <fmt/format.h>
#include <spng.h>

namespace {
constexpr std::string_view parse_call = "spng_get_ihdr";
constexpr std::string_view parse_what = "error while parsing PNG";

// The sides the header claims, read from the bytes themselves: libspng refuses an image over
// its limits before it tells them.
std::pair<uint32_t, uint32_t> claimed_sides(std::span<const uint8_t> bytes) {
  // The PNG signature, then the length (13) and type of the chunk that must come first; its width
  // and height follow at offsets 16 and 20.
  constexpr std::array<uint8_t, 16> start{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
                                          0,    0,   0,   13,  'I',  'H',  'D',  'R'};
  // The size test comes first, so neither the comparison nor the reads up to byte 23 can pass the
  // end.
  if (bytes.size() < 24 || !std::equal(start.begin(), start.end(), bytes.begin())) {
    return {0, 0};
  }
  // Big-endian, as PNG stores numbers: bytes 0, 0, 4, 0 give 4 << 8 = 1024.
  const auto u32 = [&](size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
           uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
  };
  return {u32(16), u32(20)};
}
} // namespace

bool pngimage::named(std::string_view filename) {
  constexpr std::string_view suffix = ".png";
  // A name shorter than the suffix is turned away before its end is stepped back by four.
  return filename.size() >= suffix.size() &&
         std::equal(
             suffix.begin(), suffix.end(), filename.end() - suffix.size(),
             [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

pngimage::pngimage(std::span<const uint8_t> bytes, size limit, const std::string& filename)
    : context_(spng_ctx_new(0), spng_ctx_free), filename_(filename) {
  if (!context_) {
    throw failure::error("spng_ctx_new", "error while creating decoder for PNG", filename);
  }
  // libspng takes no null buffer, which an empty file's is.
  static constexpr uint8_t nothing = 0;
  spng_set_png_buffer(context_.get(), bytes.empty() ? &nothing : bytes.data(), bytes.size());
  spng_set_image_limits(context_.get(), static_cast<uint32_t>(limit.width()),
                        static_cast<uint32_t>(limit.height()));
  spng_set_chunk_limits(context_.get(), max_chunk_bytes, max_kept_chunk_bytes);

  spng_ihdr header{};
  if (const int result = spng_get_ihdr(context_.get(), &header); result != 0) {
    if (result == SPNG_EUSER_WIDTH || result == SPNG_EUSER_HEIGHT) {
      const auto [width, height] = claimed_sides(bytes);
      imagesize::refuse(parse_call, width, height, limit, filename);
    }
    throw failure::error(parse_call, parse_what, filename, spng_strerror(result));
  }
  imagesize::check(parse_call, header.width, header.height, limit, filename);
  width_ = header.width;
  height_ = header.height;
}

pngimage::surface pngimage::decode() {
  surface pixels(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width_),
                                                static_cast<int>(height_), 0,
                                                SDL_PIXELFORMAT_RGBA32),
                 SDL_FreeSurface);
  if (!pixels) {
    throw failure::error(fixedtext::image_surface, fmt::format(fixedtext::image_surface_tail,
                                                               filename_, failure::sdl_text()));
  }
  size_t length = 0;
  int result = spng_decoded_image_size(context_.get(), SPNG_FMT_RGBA8, &length);
  // libspng writes rows back to back; an RGBA32 surface's rows are exactly 4 bytes a pixel.
  if (result == 0 && length != size_t{static_cast<uint32_t>(pixels->pitch)} * height_) {
    result = SPNG_EINTERNAL;
  }
  if (result == 0) {
    // RGBA8 is R, G, B, A in memory, as RGBA32 is on every machine.
    result =
        spng_decode_image(context_.get(), pixels->pixels, length, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
  }
  // Holds the first failure of the three checks above; the surface frees itself on the throw.
  if (result != 0) {
    throw failure::error("spng_decode_image", "error while decoding PNG", filename_,
                         spng_strerror(result));
  }
  return pixels;
}
