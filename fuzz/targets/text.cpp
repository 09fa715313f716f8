// Text layout on arbitrary bytes, through the path an entity's text takes: the font pool opening a
// font read through PhysFS, the text laid out, sized from the font's metrics, rendered into a
// texture of the offscreen renderer and drawn. The input is a size (2 bytes), a text length
// (2 bytes) and the text (NUL bytes become '\n', for many lines), then the font: a whole font file
// when it starts with a font's tag, else 4-byte edits of the default font (a 24-bit offset and the
// byte put there), aimed by the seeds at its metrics. The size's top 6 bits, which the size
// leaves unused, pick a layout: a wrap width (none, 1, 150 or the largest), an alignment, and a
// direction, or no direction with lines over one another in a forced script. A text may only
// show or throw std::runtime_error, and no surface past the limits is made (ASan's allocation
// limit holds it).
#include "graphics/text.hpp"
#include "fontinput.hpp"
#include "graphics/pixmap.hpp"
#include "platform/renderer.hpp"
#include "platform/window.hpp"
#include "resources/fontpool.hpp"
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const scratch tree;
  // The software renderer: Mesa's offscreen GL keeps the storage of deleted textures, and texts
  // here reach 64 MiB, so a few hundred inputs would take gigabytes that are not the engine's. It
  // reports no texture limit either, so the engine's own limits hold alone.
  static fontplatform* const sdl = (setenv("SDL_RENDER_DRIVER", "software", 0), new fontplatform);
  if (size < 4) {
    return 0;
  }
  const int pixels = font::min_size + (data[0] << 8 | data[1]) % font::max_size;
  const int layout = data[0] >> 2;
  textstyle style;
  constexpr int wraps[] = {0, 1, 150, textstyle::max_wrap};
  style.wrap = wraps[layout & 3];
  style.align = static_cast<textstyle::alignment>(layout >> 2 & 3);
  if ((layout >> 4 & 3) == 3) {
    style.line_spacing = 0;
    style.script = "Arab";
  } else {
    style.dir = static_cast<textstyle::direction>(layout >> 4 & 3);
  }
  const size_t length = std::min<size_t>(data[2] << 8 | data[3], size - 4);
  std::string shown(reinterpret_cast<const char*>(data) + 4, length);
  std::replace(shown.begin(), shown.end(), '\0', '\n');
  const uint8_t* rest = data + 4 + length;
  const size_t left = size - 4 - length;
  if (whole_font(rest, left)) {
    tree.put("input.ttf", rest, left);
  } else {
    const std::vector<uint8_t> edited = damaged(sdl->base, rest, left);
    tree.put("input.ttf", edited.data(), edited.size());
  }
  try {
    // A pool of its own each time: the file under the name changes with every input.
    fontpool pool;
    const text::target where{sdl->target, pixmap::side_limit(*sdl->target), pixmap::max_pixels,
                             std::make_shared<textbudget>()};
    const text laid(shown, pool.get("input.ttf", pixels), style, where);
    laid.draw(nullptr, SDL_FRect{0, 0, 64, 64}, 30, tint{255, 128, 0, 200});
  } catch (const std::runtime_error&) {
  }
  return 0;
}
