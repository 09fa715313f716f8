// The font load and text rendering on arbitrary bytes, on the offscreen renderer: SDL_ttf with
// FreeType and HarfBuzz opening the font, measuring, rendering and the texture. A whole font file
// (one starting with a font's tag) is loaded as it is; any other input damages the default font:
// its first byte picks the size, the second the text, and every 4 bytes after them set the byte
// at a 24-bit offset. A load may only finish or throw std::runtime_error.
#include "resources/font.hpp"
#include "platform/renderer.hpp"
#include "platform/window.hpp"
#include "resources/text.hpp"
#include "resources/texture.hpp"
#include "scratch.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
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
    std::ifstream file(font::default_path, std::ios::binary);
    base.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (base.empty()) {
      std::fprintf(stderr, "no default font at %s\n", font::default_path);
      std::abort();
    }
  }
  // Never quit: SDL, SDL_ttf and the GL driver live as long as the process, like in the engine.
  window screen{"lunette fuzz", 64, 64, false};
  std::shared_ptr<renderer> target = std::make_shared<renderer>(screen.handle());
  std::vector<uint8_t> base;
};

const char* const texts[] = {
    "Score: 0123456789",
    "two\nlines\n\nand an empty one",
    "caf\xc3\xa9 \xc3\x9f \xe2\x98\x85 \xf0\x9f\x98\x80 \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d",
    "\xff\xfe\xc3 broken \xe2\x82 utf-8 \xed\xa0\x80",
    "fi ffl AV To Wa \t tab",
    "\n",
    " ",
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
  int pixels = 0;
  const char* shown = nullptr;
  if (whole_font(data, size)) {
    tree.put("input.ttf", data, size);
    pixels = 8 + int(size % 57);
    shown = texts[size % std::size(texts)];
  } else {
    if (size < 2) {
      return 0;
    }
    std::vector<uint8_t> damaged = sdl->base;
    for (size_t i = 2; i + 4 <= size; i += 4) {
      const size_t at = (size_t(data[i]) << 16 | size_t(data[i + 1]) << 8 | data[i + 2]);
      damaged[at % damaged.size()] = data[i + 3];
    }
    tree.put("input.ttf", damaged.data(), damaged.size());
    pixels = 1 + data[0] % 96;
    shown = texts[data[1] % std::size(texts)];
  }
  try {
    const font f("input.ttf", font::read("input.ttf"), pixels);
    const text::rendering made =
        text::render(f, shown, {nullptr, ::size(2048, 2048), 2048 * 2048, nullptr}, 0);
    if (made.pixels) {
      const texture drawn(sdl->target, *made.pixels, "input.ttf");
      drawn.draw(nullptr, SDL_FRect{0, 0, 64, 64}, 30, tint{255, 128, 0, 200});
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}
