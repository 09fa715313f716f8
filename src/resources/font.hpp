// font: a TrueType or OpenType font at one size in pixels, read whole from the asset tree (or,
// for the default, from the system's fonts) and kept in memory for as long as the font is open.
#pragma once

#include "resources/size.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class font {
public:
  // Sizes in pixels a font is opened at.
  static constexpr int min_size = 1;
  static constexpr int max_size = 1024;
  // The longest text rendered, in bytes.
  static constexpr size_t max_text = 16384;
  // Where the default font is found when a font has no file name: DejaVu Sans, which Debian's
  // fonts-dejavu-core installs there.
  static constexpr const char* default_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // The named font of the asset tree, or the default for an empty name, at `pixels` (from
  // min_size to max_size). Throws std::runtime_error naming the file.
  font(const std::string& filename, int pixels);
  ~font();
  font(const font&) = delete;
  font& operator=(const font&) = delete;

  const std::string& filename() const { return filename_; }
  int pixels() const { return pixels_; }

  using surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
  // The text in white on transparent, one line per '\n', with the size it takes. Empty text, or
  // text that draws no pixel, gives no surface. Text larger than `limit` in either direction, or
  // than `limit_pixels` in all, is refused before anything is drawn. Throws std::runtime_error.
  struct rendering {
    surface pixels{nullptr, SDL_FreeSurface};
    ::size dimensions;
  };
  rendering render(const std::string& text, const ::size& limit, uint64_t limit_pixels) const;

private:
  std::string filename_;
  int pixels_;
  // Read by FreeType for as long as the font is open.
  std::vector<uint8_t> bytes_;
  TTF_Font* font_ = nullptr;
};
