#include "graphics/font.hpp"

#include "files/io.hpp"
#include "platform/failure.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cerrno>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <cstring>
#include <fmt/format.h>
#include <fstream>

font::bytes font::read(const std::string& filename) {
  if (!filename.empty()) {
    return std::make_shared<const std::vector<uint8_t>>(io::read(filename));
  }
  std::ifstream file(default_path, std::ios::binary);
  if (!file) {
    throw failure::error(
        "fopen", "default font not found", default_path,
        fmt::format("{} (the package fonts-dejavu-core installs it)", std::strerror(errno)));
  }
  // Read whole in one call, not a byte at a time, within the bound of a game's files.
  file.seekg(0, std::ios::end);
  const std::streamoff length = file.tellg();
  file.seekg(0, std::ios::beg);
  if (length < 0 || static_cast<uint64_t>(length) > io::max_read_bytes) {
    throw failure::error(
        "fopen", "default font not read", default_path,
        fmt::format("{} bytes, more than the {} one file may hold", length, io::max_read_bytes));
  }
  auto data = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(length));
  if (!file.read(reinterpret_cast<char*>(data->data()), length)) {
    throw failure::error("fread", "default font not read", default_path, std::strerror(errno));
  }
  return data;
}

namespace {
uint32_t big_endian(const std::vector<uint8_t>& data, size_t at) {
  return uint32_t{data[at]} << 24 | uint32_t{data[at + 1]} << 16 | uint32_t{data[at + 2]} << 8 |
         data[at + 3];
}

// Whether the first face of an OpenType or TrueType file (or collection) lists glyph outlines:
// read from its table directory, so that an outline font costs no second parse.
bool has_outlines(const std::vector<uint8_t>& data) {
  size_t at = 0;
  if (data.size() >= 16 && big_endian(data, 0) == 0x74746366) { // "ttcf": its first face
    at = big_endian(data, 12);
  }
  if (at > data.size() || data.size() - at < 12) {
    return false;
  }
  const size_t tables = uint32_t{data[at + 4]} << 8 | data[at + 5];
  for (size_t i = 0; i < tables && at + 12 + 16 * (i + 1) <= data.size(); ++i) {
    const uint32_t tag = big_endian(data, at + 12 + 16 * i);
    if (tag == 0x676C7966 || tag == 0x43464620 || tag == 0x43464632) { // glyf, "CFF ", CFF2
      return true;
    }
  }
  return false;
}

// SDL_ttf takes the size of a font without outlines as the index of one of its strikes. The
// strike for `pixels`: the smallest at least as large, else the largest; -1 for outlines (or a
// file FreeType cannot open, which SDL_ttf then refuses itself).
std::pair<int, int> strike(const std::vector<uint8_t>& data, int pixels) {
  if (has_outlines(data)) {
    return {-1, 0};
  }
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    return {-1, 0};
  }
  FT_Face face = nullptr;
  std::pair<int, int> found{-1, 0};
  if (FT_New_Memory_Face(library, data.data(), static_cast<FT_Long>(data.size()), 0, &face) == 0) {
    if (!FT_IS_SCALABLE(face)) {
      for (int i = 0; i < face->num_fixed_sizes; ++i) {
        const int ppem = static_cast<int>(face->available_sizes[i].y_ppem >> 6);
        const bool fits = ppem >= pixels;
        const bool found_fits = found.second >= pixels;
        if (ppem > 0 && (found.first < 0 || (fits && (!found_fits || ppem < found.second)) ||
                         (!fits && !found_fits && ppem > found.second))) {
          found = {i, ppem};
        }
      }
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return found;
}
} // namespace

font::font(std::string filename, bytes data, int pixels)
    : filename_(std::move(filename)), pixels_(pixels), bytes_(std::move(data)) {
  if (pixels < min_size || pixels > max_size) {
    throw failure::error("TTF_OpenFontRW", "font size out of range", name(),
                         fmt::format("{} pixels, expected {} to {}", pixels, min_size, max_size));
  }
  // Counted by SDL_ttf: every open font holds it initialised.
  if (TTF_Init() != 0) {
    throw failure::error("TTF_Init", "error while initialising fonts", name(), failure::sdl_text());
  }
  if (bytes_->empty()) {
    TTF_Quit();
    throw failure::error("TTF_OpenFontRW", "error while opening font", name(), "the file is empty");
  }
  const auto [index, ppem] = strike(*bytes_, pixels);
  if (index >= 0) {
    scale_ = static_cast<double>(pixels) / ppem;
  }
  SDL_RWops* source = SDL_RWFromConstMem(bytes_->data(), static_cast<int>(bytes_->size()));
  if (source != nullptr) {
    // The font closes the source; the bytes stay shared.
    font_ = TTF_OpenFontRW(source, 1, index >= 0 ? index : pixels);
  }
  if (font_ == nullptr) {
    const std::string reason = failure::sdl_text();
    TTF_Quit();
    throw failure::error("TTF_OpenFontRW", "error while opening font", name(), reason);
  }
}

font::~font() {
  TTF_CloseFont(font_);
  TTF_Quit();
}

const char* font::name() const {
  return filename_.empty() ? default_path : filename_.c_str();
}

void font::trim() const {
  if (pixels_ > max_cached_size) {
    // SDL_ttf has no call for it: setting the hinting it has empties the glyph cache and
    // changes nothing else. Loading one glyph's metrics then frees the last glyph FreeType drew.
    TTF_SetFontHinting(font_, TTF_GetFontHinting(font_));
    TTF_GlyphMetrics32(font_, ' ', nullptr, nullptr, nullptr, nullptr, nullptr);
  }
}
