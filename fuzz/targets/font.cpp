// The font load and text rendering on arbitrary bytes, on the offscreen renderer: SDL_ttf with
// FreeType and HarfBuzz opening the font, measuring, rendering and the texture. A whole font file
// (one starting with a font's tag) is loaded as it is; any other input damages the default font:
// its first byte picks the size, the second the text, and every 4 bytes after them set the byte
// at a 24-bit offset. A load may only finish or throw std::runtime_error.
#include "graphics/font.hpp"
#include "fontinput.hpp"
#include "graphics/text.hpp"
#include "graphics/texture.hpp"
#include "platform/renderer.hpp"
#include "platform/window.hpp"
#include "scratch.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
const char* const texts[] = {
    "Score: 0123456789",
    "two\nlines\n\nand an empty one",
    "caf\xc3\xa9 \xc3\x9f \xe2\x98\x85 \xf0\x9f\x98\x80 \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d",
    "\xff\xfe\xc3 broken \xe2\x82 utf-8 \xed\xa0\x80",
    "fi ffl AV To Wa \t tab",
    "\n",
    " ",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const scratch tree;
  static fontplatform* const sdl = new fontplatform;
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
    const std::vector<uint8_t> edited = damaged(sdl->base, data + 2, size - 2);
    tree.put("input.ttf", edited.data(), edited.size());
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
