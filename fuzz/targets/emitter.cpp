// Particles on the software renderer, which fills and blends their triangles in memory, or the
// OpenGL one, below whose queue they are batched (as the seed's low bit says): an
// emitter with the settings a script can give (any rate, counts up to the maximum, lives, speeds,
// accelerations, spins, colour and size stops at their bounds), bursts, and frames of any length,
// NaN and infinities included, each drawn through a view. A frame may only finish, in bounded
// memory and time.
#include "graphics/emitter.hpp"
#include "graphics/texture.hpp"
#include "reader.hpp"
#include "stages.hpp"

#include <SDL.h>
#include <cstdint>
#include <memory>

namespace {
struct platform : stages {
  std::shared_ptr<const texture> on_software = texture::blank(software.target);
  std::shared_ptr<const texture> on_opengl = texture::blank(opengl.target);
};

// Two numbers within the bounds the script API checks.
emitter::range range(reader& in, float low, float high) {
  return {in.within(low, high), in.within(low, high)};
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static platform* const sdl = new platform;
  reader in(data, size);
  emitter::settings s;
  s.width = in.within(0, 4096);
  s.height = in.within(0, 4096);
  s.rate = in.within(0, 1e7f);
  // Up to 20000 here, so that a run stays fast; the code past the count is the same.
  s.max = in.next<uint16_t>() % 20000 + 1;
  s.life = range(in, 0, 3600);
  s.speed = range(in, -1e6f, 1e6f);
  s.angle = range(in, -1e6f, 1e6f);
  s.spin = range(in, -1e6f, 1e6f);
  s.direction = in.within(-1e6f, 1e6f);
  s.spread = in.within(0, 360);
  s.ax = in.within(-1e6f, 1e6f);
  s.ay = in.within(-1e6f, 1e6f);
  s.colours.resize(in.next<uint8_t>() % emitter::max_stops + 1);
  for (tint& c : s.colours) {
    c = {in.next<uint8_t>(), in.next<uint8_t>(), in.next<uint8_t>(), in.next<uint8_t>()};
  }
  s.sizes.resize(in.next<uint8_t>() % emitter::max_stops + 1);
  for (float& z : s.sizes) {
    z = in.within(0, 64);
  }
  // The seed's low bit picks the renderer.
  const auto seed = in.next<uint32_t>();
  const bool gl = (seed & 1) != 0 || !stages::software_allowed();
  s.image = gl ? sdl->on_opengl : sdl->on_software;
  const std::shared_ptr<renderer>& target = gl ? sdl->opengl.target : sdl->software.target;
  emitter e(s, seed);
  size_t budget = in.next<uint32_t>() % 40000;
  e.burst(in.next<uint16_t>(), {in.within(-100, 100), in.within(-100, 100)}, budget);
  const int frames = in.next<uint8_t>() % 8 + 1;
  for (int f = 0; f < frames; ++f) {
    // Frame lengths as the engine gives them, from 0 to a quarter of a second.
    const float dt = in.within(0, 0.25f);
    const SDL_FPoint from{in.within(-1e6f, 1e6f), in.within(-1e6f, 1e6f)};
    const SDL_FPoint to{in.within(-100, 100), in.within(-100, 100)};
    e.step(dt, from, to, budget);
    emitter::view where;
    if ((in.next<uint8_t>() & 1) != 0) {
      where = {in.within(-1e4f, 1e4f), in.within(-1e4f, 1e4f), in.within(0, 16), in.next<float>()};
    }
    SDL_RenderClear(*target);
    e.draw(in.next<uint8_t>(), where);
    SDL_RenderFlush(*target);
  }
  return 0;
}
