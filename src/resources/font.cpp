/*
 * Opens a font over bytes held in memory and renders text in two passes: measuring, which refuses
 * oversized text, then drawing. The constructor takes one count of SDL_ttf, and each failure after
 * that gives it back by hand, because the destructor does not run for an object whose constructor
 * threw.
 */
#include "resources/font.hpp"

#include "platform/failure.hpp"
#include "resources/io.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <string_view>

namespace {
// Reads from the system's own file system, not through the mounted asset tree.
std::vector<uint8_t> read_default() {
  std::ifstream file(font::default_path, std::ios::binary);
  if (!file) {
    throw failure::error(
        "fopen", "default font not found", font::default_path,
        fmt::format("{} (the package fonts-dejavu-core installs it)", std::strerror(errno)));
  }
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

const char* name_of(const std::string& filename) {
  return filename.empty() ? font::default_path : filename.c_str();
}
} // namespace

// The bytes are read before the body checks the size, so a missing file is reported ahead of a bad
// size.
font::font(const std::string& filename, int pixels)
    : filename_(filename), pixels_(pixels),
      bytes_(filename.empty() ? read_default() : io::read(filename)) {
  if (pixels < min_size || pixels > max_size) {
    throw failure::error("TTF_OpenFontRW", "font size out of range", name_of(filename_),
                         fmt::format("{} pixels, expected {} to {}", pixels, min_size, max_size));
  }
  // Counted by SDL_ttf: every open font holds it initialised.
  if (TTF_Init() != 0) {
    throw failure::error("TTF_Init", "error while initialising fonts", name_of(filename_),
                         failure::sdl_text());
  }
  if (bytes_.empty()) {
    TTF_Quit();
    throw failure::error("TTF_OpenFontRW", "error while opening font", name_of(filename_),
                         "the file is empty");
  }
  SDL_RWops* source = SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size()));
  if (source != nullptr) {
    // The font closes the source; the bytes stay ours.
    font_ = TTF_OpenFontRW(source, 1, pixels);
  }
  if (font_ == nullptr) {
    // Copied first, since TTF_Quit could replace SDL's text.
    const std::string reason = failure::sdl_text();
    TTF_Quit();
    throw failure::error("TTF_OpenFontRW", "error while opening font", name_of(filename_), reason);
  }
}

// The font closes while the library is still up; bytes_, which it reads from, is destroyed only
// after this body.
font::~font() {
  TTF_CloseFont(font_);
  TTF_Quit();
}

font::rendering font::render(const std::string& text, const ::size& limit,
                             uint64_t limit_pixels) const {
  rendering result;
  if (text.empty()) {
    return result;
  }
  // Measured line by line first, so that no surface larger than the limits is ever made.
  int width = 0;
  int lines = 0;
  // The `<=` counts the empty line after a final newline: "a\n" has size 2, so start goes 0, 2, 3
  // and lines ends at 2.
  for (size_t start = 0; start <= text.size(); ++lines) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) {
      end = text.size();
    }
    const std::string line = text.substr(start, end - start);
    int w = 0;
    int h = 0;
    if (!line.empty() && TTF_SizeUTF8(font_, line.c_str(), &w, &h) != 0) {
      throw failure::error("TTF_SizeUTF8", "error while measuring text", name_of(filename_),
                           failure::sdl_text());
    }
    width = std::max(width, w);
    start = end + 1;
  }
  // The last line takes the font's height, the others the line skip: with skip 20 and height 18,
  // three lines need 58. 64 bits keep many lines from overflowing.
  const int64_t height = static_cast<int64_t>(TTF_FontLineSkip(font_)) * (lines - 1) +
                         std::max(TTF_FontHeight(font_), 0);
  if (width > limit.width() || height > limit.height() ||
      static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > limit_pixels) {
    throw failure::error("TTF_SizeUTF8", "text larger than the renderer's textures",
                         name_of(filename_),
                         fmt::format("{}x{} is more than {}x{} or {} pixels", width, height,
                                     limit.width(), limit.height(), limit_pixels));
  }
  // Text of newlines alone has a height but nothing to draw, so it returns the size without a
  // surface.
  if (width == 0) {
    result.dimensions = ::size(0, static_cast<int32_t>(height));
    return result;
  }
  // A wrap length of 0 breaks lines only at newlines, as the measuring did.
  result.pixels.reset(TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), {255, 255, 255, 255}, 0));
  if (!result.pixels) {
    throw failure::error("TTF_RenderUTF8_Blended_Wrapped", "error while rendering text",
                         name_of(filename_), failure::sdl_text());
  }
  // The drawn surface may differ from the measured size, so its real size is checked too.
  if (result.pixels->w > limit.width() || result.pixels->h > limit.height()) {
    throw failure::error("TTF_RenderUTF8_Blended_Wrapped",
                         "text larger than the renderer's textures", name_of(filename_),
                         fmt::format("{}x{} is more than {}x{}", result.pixels->w, result.pixels->h,
                                     limit.width(), limit.height()));
  }
  result.dimensions = ::size(result.pixels->w, result.pixels->h);
  return result;
}
