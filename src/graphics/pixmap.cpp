#include "graphics/pixmap.hpp"

#include "files/io.hpp"
#include "graphics/imagesize.hpp"
#include "graphics/pngimage.hpp"
#include "platform/failure.hpp"
#include "platform/fixedtext.hpp"

#include <SDL.h>
#include <algorithm>
#include <avif/avif.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace {
// The most coded images (grid cells, colour and alpha together) one file may have: libavif opens
// an AV1 decoder for each, about half a megabyte apiece, so a 4096 x 4096 grid of 64 x 64 cells
// took two gigabytes. A 4096 x 4096 image in cells of 512 x 512, with alpha, has 128.
constexpr uint32_t max_coded_images = 256;

// ISO BMFF boxes in `bytes`, read without trusting any length in them.
class boxes {
public:
  explicit boxes(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  // The payload of the first box of `type` at this level, if any.
  std::optional<std::span<const uint8_t>> find(std::string_view type) const {
    std::span<const uint8_t> rest = bytes_;
    while (rest.size() >= 8) {
      uint64_t length = u32(rest, 0);
      size_t header = 8;
      if (length == 1) {
        if (rest.size() < 16) {
          return std::nullopt;
        }
        length = uint64_t{u32(rest, 8)} << 32 | u32(rest, 12);
        header = 16;
      } else if (length == 0) {
        length = rest.size();
      }
      if (length < header || length > rest.size()) {
        return std::nullopt;
      }
      if (std::string_view(reinterpret_cast<const char*>(rest.data()) + 4, 4) == type) {
        return rest.subspan(header, static_cast<size_t>(length) - header);
      }
      rest = rest.subspan(static_cast<size_t>(length));
    }
    return std::nullopt;
  }

  static uint32_t u32(std::span<const uint8_t> b, size_t at) {
    return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
  }

private:
  std::span<const uint8_t> bytes_;
};

// How many AV1-coded items the file's item list names: one per grid cell, colour and alpha.
uint32_t coded_images(std::span<const uint8_t> file) {
  const auto meta = boxes(file).find("meta");
  // A full box: version and flags first.
  if (!meta || meta->size() < 4) {
    return 0;
  }
  const auto iinf = boxes(meta->subspan(4)).find("iinf");
  if (!iinf || iinf->size() < 4) {
    return 0;
  }
  const size_t first = (*iinf)[0] == 0 ? 6 : 8;
  if (iinf->size() < first) {
    return 0;
  }
  uint32_t count = 0;
  std::span<const uint8_t> rest = iinf->subspan(first);
  while (rest.size() >= 8) {
    const uint32_t length = boxes::u32(rest, 0);
    if (length < 8 || length > rest.size()) {
      break;
    }
    const auto entry = rest.subspan(8, length - 8);
    // infe version 2 has a 16-bit item id, version 3 a 32-bit one, then a 16-bit protection
    // index and the item's type.
    const size_t type_at = entry.size() > 0 && entry[0] == 3 ? 10 : 8;
    if (std::string_view(reinterpret_cast<const char*>(rest.data()) + 4, 4) == "infe" &&
        entry.size() >= type_at + 4 &&
        std::string_view(reinterpret_cast<const char*>(entry.data()) + type_at, 4) == "av01") {
      ++count;
    }
    rest = rest.subspan(length);
  }
  return count;
}

void check(avifResult result, const fixedtext::failure& text, const std::string& filename) {
  if (result != AVIF_RESULT_OK) {
    throw failure::error(text, filename, avifResultToString(result));
  }
}

using surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// The first image of an AVIF file in a staging surface of RGBA32 pixels, decoder released.
surface decode_avif(std::span<const uint8_t> bytes, size limit, const std::string& filename) {
  const std::unique_ptr<avifDecoder, decltype(&avifDecoderDestroy)> decoder(avifDecoderCreate(),
                                                                            avifDecoderDestroy);
  if (!decoder) {
    throw failure::error("avifDecoderCreate", "error while creating decoder for AVIF", filename);
  }
  if (const uint32_t coded = coded_images(bytes); coded > max_coded_images) {
    throw failure::error("avifDecoderParse", "image of more parts than the engine takes", filename,
                         fmt::format("{} coded images is more than {}", coded, max_coded_images));
  }
  // libavif refuses larger images while it parses the boxes, and has the AV1 decoder refuse
  // larger frames than the boxes claimed, before any pixel memory is taken.
  decoder->imageSizeLimit = pixmap::max_pixels;
  decoder->imageDimensionLimit = static_cast<uint32_t>(std::max(limit.width(), limit.height()));
  check(avifDecoderSetIOMemory(decoder.get(), bytes.data(), bytes.size()), fixedtext::avif_set_io,
        filename);
  if (const avifResult result = avifDecoderParse(decoder.get()); result != AVIF_RESULT_OK) {
    // libavif tells a refusal by its limits only in its diagnostics.
    unsigned int width = 0;
    unsigned int height = 0;
    const char* claim = std::strstr(decoder->diag.error, "dimensions are too large [");
    if (claim != nullptr &&
        std::sscanf(claim, "dimensions are too large [%ux%u]", &width, &height) == 2) {
      imagesize::refuse(fixedtext::avif_parse.call, width, height, limit, filename);
    }
    check(result, fixedtext::avif_parse, filename);
  }
  // The one limit libavif has covers both sides; a renderer may allow less on one.
  imagesize::check(fixedtext::avif_parse.call, decoder->image->width, decoder->image->height, limit,
                   filename);
  // Only the first image: later frames of a sequence are never shown.
  check(avifDecoderNextImage(decoder.get()), fixedtext::avif_next_image, filename);

  const avifImage* image = decoder->image;
  surface pixels(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image->width),
                                                static_cast<int>(image->height), 0,
                                                SDL_PIXELFORMAT_RGBA32),
                 SDL_FreeSurface);
  if (!pixels) {
    throw failure::error(fixedtext::image_surface,
                         fmt::format(fixedtext::image_surface_tail, filename, failure::sdl_text()));
  }

  // RGBA32 lies in memory as R, G, B, A on every machine, libavif's RGBA order, so libavif writes
  // the surface directly. It is also the order GL renderers keep textures in: with B, G, R, A the
  // upload has to reorder every pixel, which cost more than a tenth of the decode.
  avifRGBImage rgb{};
  rgb.width = static_cast<uint32_t>(pixels->w);
  rgb.height = static_cast<uint32_t>(pixels->h);
  rgb.depth = 8;
  rgb.format = AVIF_RGB_FORMAT_RGBA;
  rgb.pixels = static_cast<uint8_t*>(pixels->pixels);
  rgb.rowBytes = static_cast<uint32_t>(pixels->pitch);
  check(avifImageYUVToRGB(image, &rgb), fixedtext::avif_to_rgb, filename);

  return pixels;
}

// The image of the file in a staging surface of RGBA32 pixels, decoder and file already released.
surface decode(SDL_Renderer* renderer, const std::string& filename) {
  const std::vector<uint8_t> bytes = io::read(filename);
  const size limit = pixmap::side_limit(renderer);
  if (pngimage::named(filename)) {
    return pngimage(bytes, limit, filename).decode();
  }
  return decode_avif(bytes, limit, filename);
}
} // namespace

// The texture takes over the surface's alpha blending.
pixmap::pixmap(const std::shared_ptr<renderer>& renderer, const std::string& filename)
    : texture(renderer, *decode(*renderer, filename), from_file{filename}) {}
