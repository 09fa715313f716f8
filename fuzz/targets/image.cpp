// The image load on arbitrary bytes, on the offscreen renderer: the AVIF decode (the PNG one under
// a PNG name, see png.cpp), the conversion and the texture. A load may only finish or throw
// std::runtime_error.
#include "graphics/pixmap.hpp"
#include "platform/renderer.hpp"
#include "platform/window.hpp"
#include "scratch.hpp"

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#ifndef LUNETTE_FUZZ_IMAGE_NAME
#define LUNETTE_FUZZ_IMAGE_NAME "input.avif"
#endif

namespace {
struct platform {
  platform() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
      std::abort();
    }
  }
  // Never quit: SDL and the GL driver live as long as the process, like in the engine.
  window screen{"lunette fuzz", 64, 64, false};
  std::shared_ptr<renderer> target = std::make_shared<renderer>(screen.handle());
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const scratch tree;
  static platform* const sdl = new platform;
  tree.put(LUNETTE_FUZZ_IMAGE_NAME, data, size);
  try {
    const pixmap image(sdl->target, LUNETTE_FUZZ_IMAGE_NAME);
    image.draw(0, 0, 30, 128);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
