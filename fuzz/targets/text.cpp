// Text layout on arbitrary bytes, through the path an entity's text takes: the font pool opening a
// font read through PhysFS, the text laid out, sized from the font's metrics, rendered into a
// texture of the offscreen renderer and drawn. The input is a size (2 bytes), a text length
// (2 bytes) and the text (NUL bytes become '\n', for many lines), then the font: a whole font file
// when it starts with a font's tag, else 4-byte edits of the default font (a 24-bit offset and the
// byte put there), aimed by the seeds at its metrics. A text may only show or throw
// std::runtime_error, and no surface past the limits is made (ASan's allocation limit holds it).
#include "resources/text.hpp"
#include "platform/renderer.hpp"
#include "platform/window.hpp"
#include "resources/fontpool.hpp"
#include "resources/pixmap.hpp"
#include "scratch.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
struct platform {
  platform() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
      std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
      std::abort();
    }
    base = *font::read("");
  }
  // Never quit: SDL, SDL_ttf and the GL driver live as long as the process, like in the engine.
  window screen{"lunette fuzz", 64, 64, false};
  std::shared_ptr<renderer> target = std::make_shared<renderer>(screen.handle());
  std::vector<uint8_t> base;
};

bool whole_font(const uint8_t* data, size_t size) {
  static const char* const tags[] = {"\x00\x01\x00\x00", "OTTO", "true", "ttcf", "typ1"};
  for (const char* tag : tags) {
    if (size >= 12 && std::memcmp(data, tag, 4) == 0) {
      return true;
    }
  }
  return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const scratch tree;
  static platform* const sdl = new platform;
  if (size < 4) {
    return 0;
  }
  const int pixels = font::min_size + (data[0] << 8 | data[1]) % font::max_size;
  const size_t length = std::min<size_t>(data[2] << 8 | data[3], size - 4);
  std::string shown(reinterpret_cast<const char*>(data) + 4, length);
  std::replace(shown.begin(), shown.end(), '\0', '\n');
  const uint8_t* rest = data + 4 + length;
  const size_t left = size - 4 - length;
  if (whole_font(rest, left)) {
    tree.put("input.ttf", rest, left);
  } else {
    std::vector<uint8_t> damaged = sdl->base;
    for (size_t i = 0; i + 4 <= left; i += 4) {
      const size_t at = (size_t(rest[i]) << 16 | size_t(rest[i + 1]) << 8 | rest[i + 2]);
      damaged[at % damaged.size()] = rest[i + 3];
    }
    tree.put("input.ttf", damaged.data(), damaged.size());
  }
  try {
    // A pool of its own each time: the file under the name changes with every input.
    fontpool pool;
    const text::target where{sdl->target, pixmap::side_limit(*sdl->target), pixmap::max_pixels,
                             std::make_shared<textbudget>()};
    const text laid(shown, pool.get("input.ttf", pixels), where);
    laid.draw(nullptr, SDL_FRect{0, 0, 64, 64}, 30, tint{255, 128, 0, 200});
  } catch (const std::runtime_error&) {
  }
  return 0;
}
