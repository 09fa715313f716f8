#include "resources/pixmap.hpp"

#include "platform/failure.hpp"
#include "resources/io.hpp"

#include <algorithm>
#include <avif/avif.h>
#include <fmt/format.h>

namespace {
// The most pixels one image may have, whatever the renderer takes: 4096 x 4096, 64 MiB as RGBA,
// more than any sprite or background needs, while a tiny file claiming more cannot make the
// decoder, the staging surface and the texture take gigabytes between them.
constexpr uint32_t max_pixels = 4096 * 4096;

// What the renderer can hold in one texture; a renderer that does not say is held to the pixel
// cap alone.
size texture_limit(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || info.max_texture_width <= 0 ||
      info.max_texture_height <= 0) {
    return size(static_cast<int32_t>(max_pixels), static_cast<int32_t>(max_pixels));
  }
  return size(info.max_texture_width, info.max_texture_height);
}

void check(avifResult result, const char* call, const char* what, const std::string& filename) {
  if (result != AVIF_RESULT_OK) {
    throw failure::error(call, what, filename, avifResultToString(result));
  }
}
} // namespace

pixmap::pixmap(std::shared_ptr<renderer> renderer, const std::string& filename)
    : renderer_(std::move(renderer)), texture_(nullptr, SDL_DestroyTexture) {
  const std::vector<uint8_t> bytes = io::read(filename);

  const std::unique_ptr<avifDecoder, decltype(&avifDecoderDestroy)> decoder(avifDecoderCreate(),
                                                                            avifDecoderDestroy);
  if (!decoder) {
    throw failure::error("avifDecoderCreate", "error while creating decoder for AVIF", filename);
  }
  // libavif refuses larger images while it parses the boxes, and has the AV1 decoder refuse
  // larger frames than the boxes claimed, before any pixel memory is taken.
  const size limit = texture_limit(*renderer_);
  decoder->imageSizeLimit = max_pixels;
  decoder->imageDimensionLimit = static_cast<uint32_t>(std::max(limit.width(), limit.height()));
  check(avifDecoderSetIOMemory(decoder.get(), bytes.data(), bytes.size()), "avifDecoderSetIOMemory",
        "error while setting IO on AVIF", filename);
  check(avifDecoderParse(decoder.get()), "avifDecoderParse", "error while parsing AVIF", filename);
  // The one limit libavif has covers both sides; a renderer may allow less on one.
  if (decoder->image->width > static_cast<uint32_t>(limit.width()) ||
      decoder->image->height > static_cast<uint32_t>(limit.height())) {
    throw failure::error("SDL_GetRendererInfo", "image larger than the renderer's textures",
                         filename,
                         fmt::format("{}x{} is more than {}x{}", decoder->image->width,
                                     decoder->image->height, limit.width(), limit.height()));
  }
  // Only the first image: later frames of a sequence are never shown.
  check(avifDecoderNextImage(decoder.get()), "avifDecoderNextImage", "error while decoding AVIF",
        filename);

  const avifImage* image = decoder->image;
  dimensions_ = size(static_cast<int32_t>(image->width), static_cast<int32_t>(image->height));

  const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormat(0, dimensions_.width(), dimensions_.height(), 0,
                                     SDL_PIXELFORMAT_RGBA32),
      SDL_FreeSurface);
  if (!surface) {
    // The one message whose tail has no colon: kept as scripts may already match it.
    throw failure::error("SDL_CreateRGBSurfaceWithFormat",
                         "error while creating surface with format",
                         fmt::format("{}, error {}", filename, failure::sdl_text()));
  }

  // RGBA32 lies in memory as R, G, B, A on every machine, libavif's RGBA order, so libavif writes
  // the surface directly. It is also the order GL renderers keep textures in: with B, G, R, A the
  // upload has to reorder every pixel, which cost more than a tenth of the decode.
  avifRGBImage rgb{};
  rgb.width = static_cast<uint32_t>(surface->w);
  rgb.height = static_cast<uint32_t>(surface->h);
  rgb.depth = 8;
  rgb.format = AVIF_RGB_FORMAT_RGBA;
  rgb.pixels = static_cast<uint8_t*>(surface->pixels);
  rgb.rowBytes = static_cast<uint32_t>(surface->pitch);
  check(avifImageYUVToRGB(image, &rgb), "avifImageYUVToRGB",
        "error while converting YUV to RGB on avifImage", filename);

  // The texture takes over the surface's alpha blending.
  texture_.reset(SDL_CreateTextureFromSurface(*renderer_, surface.get()));
  if (!texture_) {
    throw failure::error("SDL_CreateTextureFromSurface",
                         "error while creating texture from surface", filename);
  }
}

void pixmap::draw(int x, int y, double angle, uint8_t alpha) const {
  // The texture is shared by every entity showing this file, each with its own alpha; most
  // frames draw it with the alpha it already has.
  if (const uint32_t wanted = tint::white(alpha); wanted != modulation_) {
    tint::apply(texture_.get(), modulation_, wanted);
  }
  const SDL_Rect destination{x, y, dimensions_.width(), dimensions_.height()};
  SDL_RenderCopyEx(*renderer_, texture_.get(), nullptr, &destination, angle, nullptr,
                   SDL_FLIP_NONE);
}

void pixmap::draw(const SDL_Rect* source, const SDL_FRect& destination, double angle,
                  const tint& colour) const {
  tint::apply(texture_.get(), modulation_, colour.packed());
  SDL_RenderCopyExF(*renderer_, texture_.get(), source, &destination, angle, nullptr,
                    SDL_FLIP_NONE);
}
