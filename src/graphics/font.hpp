// font: a TrueType or OpenType font at one size in pixels, opened by SDL_ttf over the file's bytes,
// which every size of the same file shares (fontpool hands them out).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// SDL_ttf's handle, declared as SDL_ttf.h does, so that only the units that draw text include it.
using TTF_Font = struct _TTF_Font;

class font {
public:
  // Sizes in pixels a font is opened at.
  static constexpr int min_size = 1;
  static constexpr int max_size = 1024;
  // Where the default font is found when a font has no file name: DejaVu Sans, which Debian's
  // fonts-dejavu-core installs there.
  static constexpr const char* default_path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  // Above this size a font lets go of the glyphs SDL_ttf keeps after each text it draws: SDL_ttf
  // keeps up to 256 of them, and near 1024 pixels they take about 180 MB. At this size and below
  // they take at most a few megabytes, and texts that change every frame keep them.
  static constexpr int max_cached_size = 64;

  using bytes = std::shared_ptr<const std::vector<uint8_t>>;
  // The whole file `filename` of the asset tree, or the default font's for an empty name. Throws
  // std::runtime_error naming the file; a missing file lists the tree's root first (io::read).
  static bytes read(const std::string& filename);

  // Opens `data`, the file `filename` (empty for the default), at `pixels` (from min_size to
  // max_size). FreeType reads the bytes for as long as the font is open. Throws
  // std::runtime_error naming the file.
  font(std::string filename, bytes data, int pixels);
  ~font();
  font(const font&) = delete;
  font& operator=(const font&) = delete;

  // The file name for messages: the default font's path for an empty name.
  const char* name() const;
  int pixels() const { return pixels_; }
  const bytes& data() const { return bytes_; }
  TTF_Font* handle() const { return font_; }
  // Drops the glyphs SDL_ttf keeps, when the size is above max_cached_size.
  void trim() const;
  // What the texts of a font with bitmaps only (such as colour emoji) are scaled by, since they
  // are drawn at the size of the strike nearest above `pixels` (or the largest): 1 for outlines.
  double scale() const { return scale_; }

private:
  std::string filename_;
  int pixels_;
  bytes bytes_;
  TTF_Font* font_ = nullptr;
  double scale_ = 1.0;
};
