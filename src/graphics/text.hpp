// text: a string laid out in a font and rendered once, when it is made, into a texture of the
// shared renderer, which whoever shows it draws. A new string or font is a new text.
#pragma once

#include "graphics/font.hpp"
#include "graphics/size.hpp"
#include "graphics/textstyle.hpp"
#include "graphics/texture.hpp"
#include "graphics/tint.hpp"
#include "platform/renderer.hpp"

#include <SDL.h>
#include <cstdint>
#include <memory>
#include <string>

// What the textures of every text made for one engine take together, counted as RGBA.
class textbudget {
public:
  // 256 MiB: four texts of the largest size (4096 x 4096), or thousands of scores and labels,
  // while 40 texts of 8000 x 1200 would take 1.5 GB.
  static constexpr uint64_t max_bytes = uint64_t{256} << 20;
  uint64_t used() const { return used_; }

private:
  friend class text;
  uint64_t used_ = 0;
};

class text {
public:
  // The longest string, in bytes.
  static constexpr size_t max_length = 16384;
  // The most pixels a text's lines may cover together, counted each in its own box: lines that a
  // font's metrics put over one another cost their whole drawing each, whatever size they fill.
  // Lines that follow one another, as every real font puts them, cover about the text's size.
  static constexpr uint64_t max_line_pixels = uint64_t{2} * 4096 * 4096;

  // Where texts go: the renderer whose textures they become, the largest texture side and the
  // most pixels one text may have, and the budget of all texts.
  struct target {
    std::shared_ptr<::renderer> renderer;
    ::size limit;
    uint64_t limit_pixels;
    std::shared_ptr<textbudget> budget;
  };

  // Lays `string` out in `font`, one line per '\n', white on transparent, and makes its texture.
  // Every size is worked out from the font's metrics before SDL_ttf draws anything, so a text
  // beyond the limits or the budget is refused before its pixels are allocated. `replaced`, a
  // text this one takes the place of, does not count against the budget, and its texture takes
  // the new pixels (texture::replace), so a text changing every frame makes no texture. Empty
  // text, or text that draws no pixel, has no texture. Throws std::runtime_error, leaving
  // `replaced` as it was.
  text(std::string string, std::shared_ptr<::font> font, const target& where,
       text* replaced = nullptr);
  // The same laid out in `style`. A plain style, a text of no right-to-left or shaped script and a
  // font with outlines draw as above; anything else is cut into runs of one direction and script,
  // shaped each by HarfBuzz, put in reading order, wrapped and aligned; a font of bitmaps only is
  // scaled to its size at the end.
  text(std::string string, std::shared_ptr<::font> font, const textstyle& style,
       const target& where, text* replaced = nullptr);

  using surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;
  // What a text is made from: its pixels, white on transparent (none when it draws nothing), and
  // its size. `others` is what the other texts hold of the budget.
  struct rendering {
    surface pixels{nullptr, SDL_FreeSurface};
    ::size dimensions;
  };
  static rendering render(const ::font& font, const std::string& string, const target& where,
                          uint64_t others, const textstyle& style = {});
  ~text();
  text(const text&) = delete;
  text& operator=(const text&) = delete;

  const std::string& string() const { return string_; }
  const std::shared_ptr<::font>& font() const { return font_; }
  const textstyle& style() const { return style_; }
  const ::size& dimensions() const { return dimensions_; }
  // The RGBA bytes its texture takes from the budget.
  uint64_t bytes() const { return bytes_; }

  // The `source` part of the text (nullptr: the whole) into `destination`, turned `angle`
  // degrees clockwise about the destination's centre, modulated by `colour`; nothing without a
  // texture.
  void draw(const SDL_Rect* source, const SDL_FRect& destination, double angle,
            const tint& colour) const;

private:
  std::string string_;
  std::shared_ptr<::font> font_;
  textstyle style_;
  ::size dimensions_;
  std::unique_ptr<texture> texture_;
  std::shared_ptr<textbudget> budget_;
  uint64_t bytes_ = 0;
};
