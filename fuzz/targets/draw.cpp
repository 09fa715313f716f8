// Scaled, turned and cut copies on the software renderer, which stretches and turns in memory:
// the texture's cut to the window, with the destinations an entity can ask for (any position,
// sizes up to 16384, scales from 0 to 1024, any angle, NaN and infinities included, source
// rectangles reaching past the texture). A draw may only finish, in bounded memory and time.
// With flag bits 4 and 8: under a logical size, and placed through a camera of any position, zoom
// and angle, as the draw pass places an entity then.
#include "graphics/camera.hpp"
#include "graphics/texture.hpp"
#include "platform/renderer.hpp"
#include "platform/window.hpp"

#include <SDL.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {
struct platform {
  platform() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
      std::abort();
    }
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> pixels(
        SDL_CreateRGBSurfaceWithFormat(0, 16, 12, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    SDL_FillRect(pixels.get(), nullptr, 0x80FF4020u);
    image = std::make_unique<texture>(target, *pixels, "pattern");
    blank = texture::blank(target);
  }
  // Never quit: SDL lives as long as the process, like in the engine.
  window screen{"lunette fuzz", 64, 48, false};
  std::shared_ptr<renderer> target = std::make_shared<renderer>(screen.handle());
  std::unique_ptr<texture> image;
  std::unique_ptr<texture> blank;
};

// The input read front to back; past its end, zeros.
class reader {
public:
  reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  template <typename T> T next() {
    T value{};
    const size_t take = std::min(sizeof value, size_ - std::min(at_, size_));
    std::memcpy(&value, data_ + std::min(at_, size_), take);
    at_ += sizeof value;
    return value;
  }

private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform* const sdl = new platform;
  reader in(data, size);
  const auto flags = in.next<uint8_t>();
  const texture& shown = (flags & 1) != 0 ? *sdl->blank : *sdl->image;
  const SDL_Rect source{in.next<int8_t>(), in.next<int8_t>(), in.next<uint8_t>() % 32 + 1,
                        in.next<uint8_t>() % 32 + 1};
  const int x = in.next<int32_t>();
  const int y = in.next<int32_t>();
  const int w = (flags & 1) != 0 ? in.next<uint16_t>() % 16385 : source.w;
  const int h = (flags & 1) != 0 ? in.next<uint16_t>() % 16385 : source.h;
  const double scale = in.next<uint16_t>() / 65535.0 * 1024.0;
  const auto angle = in.next<double>();
  SDL_RenderSetLogicalSize(*sdl->target, (flags & 4) != 0 ? 40 : 0, (flags & 4) != 0 ? 30 : 0);
  placement at{static_cast<double>(x), static_cast<double>(y), angle, 1.0};
  if ((flags & 8) != 0) {
    camera view(sdl->target);
    view.set_x(in.next<int32_t>() / 16.0);
    view.set_y(in.next<int32_t>() / 16.0);
    view.set_zoom(camera::min_zoom +
                  in.next<uint16_t>() / 65535.0 * (camera::max_zoom - camera::min_zoom));
    const auto turn = in.next<double>();
    view.set_angle(std::isfinite(turn) ? turn : 0.0);
    const auto placed = view.begin_frame().place(x, y, angle, ::size(w, h), scale);
    if (!placed) {
      return 0;
    }
    at = *placed;
  }
  // As an entity places a scaled copy: about the centre of the unscaled rectangle.
  const double drawn = scale * at.zoom;
  const SDL_FRect destination{static_cast<float>(at.x + (w - w * drawn) / 2),
                              static_cast<float>(at.y + (h - h * drawn) / 2),
                              static_cast<float>(w * drawn), static_cast<float>(h * drawn)};
  SDL_RenderClear(*sdl->target);
  shown.draw((flags & 2) != 0 ? &source : nullptr, destination, at.angle, tint{});
  SDL_RenderFlush(*sdl->target);
  return 0;
}
