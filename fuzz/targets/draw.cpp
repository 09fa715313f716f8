// Scaled, turned and cut copies on the software renderer, which stretches and turns in memory
// (the texture's cut to the window), and with flag bit 16 on the OpenGL one, where they are
// batched below SDL's queue: the destinations an entity can ask for (any position,
// sizes up to 16384, scales from 0 to 1024, any angle, NaN and infinities included, source
// rectangles reaching past the texture). A draw may only finish, in bounded memory and time.
// With flag bits 4 and 8: under a logical size, and placed through a camera of any position, zoom
// and angle, as the draw pass places an entity then; with bit 32 the plain draw of the whole at
// whole pixels.
#include "graphics/camera.hpp"
#include "graphics/texture.hpp"
#include "reader.hpp"
#include "stages.hpp"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {
// Each stage with its two textures.
struct platform : stages {
  struct shown {
    explicit shown(const std::shared_ptr<renderer>& target) : blank(texture::blank(target)) {
      const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> pixels(
          SDL_CreateRGBSurfaceWithFormat(0, 16, 12, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
      SDL_FillRect(pixels.get(), nullptr, 0x80FF4020u);
      image = std::make_unique<texture>(target, *pixels, "pattern");
    }
    std::unique_ptr<texture> blank;
    std::unique_ptr<texture> image;
  };
  shown on_software{software.target};
  shown on_opengl{opengl.target};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform* const sdl = new platform;
  reader in(data, size);
  const auto flags = in.next<uint8_t>();
  const bool gl = (flags & 16) != 0 || !stages::software_allowed();
  const std::shared_ptr<renderer>& target = gl ? sdl->opengl.target : sdl->software.target;
  const platform::shown& on = gl ? sdl->on_opengl : sdl->on_software;
  const texture& shown = (flags & 1) != 0 ? *on.blank : *on.image;
  const SDL_Rect source{in.next<int8_t>(), in.next<int8_t>(), in.next<uint8_t>() % 32 + 1,
                        in.next<uint8_t>() % 32 + 1};
  const int x = in.next<int32_t>();
  const int y = in.next<int32_t>();
  const int w = (flags & 1) != 0 ? in.next<uint16_t>() % 16385 : source.w;
  const int h = (flags & 1) != 0 ? in.next<uint16_t>() % 16385 : source.h;
  const double scale = in.next<uint16_t>() / 65535.0 * 1024.0;
  const auto angle = in.next<double>();
  SDL_RenderSetLogicalSize(*target, (flags & 4) != 0 ? 40 : 0, (flags & 4) != 0 ? 30 : 0);
  placement at{static_cast<double>(x), static_cast<double>(y), angle, 1.0};
  if ((flags & 8) != 0) {
    camera view(target);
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
  SDL_RenderClear(*target);
  if ((flags & 32) != 0) {
    // As an entity's integer position.
    const auto whole = [](double v) {
      return std::isfinite(v) ? static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0)) : 0;
    };
    shown.draw(whole(at.x), whole(at.y), at.angle, 255);
  } else {
    shown.draw((flags & 2) != 0 ? &source : nullptr, destination, at.angle, tint{});
  }
  SDL_RenderFlush(*target);
  return 0;
}
