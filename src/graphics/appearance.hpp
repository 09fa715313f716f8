// appearance: how an entity looks beyond its plain image: whether it shows its image, a text, a
// filled rectangle or a shape (graphics/shape.hpp), in what colour, at what scale, and which part
// of the image. Draws given a position, an angle and an opacity; the image itself stays with
// whoever shows it.
#pragma once

#include "graphics/shape.hpp"
#include "graphics/size.hpp"
#include "graphics/text.hpp"

#include <SDL.h>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class appearance {
public:
  // What texts and rectangles are made from, for the engine's renderer.
  class supplies {
  public:
    // The font file of the asset tree (empty: the default) at `pixels`; throws
    // std::runtime_error.
    virtual std::shared_ptr<::font> font(const std::string& filename, int pixels) = 0;
    // Where texts go.
    virtual ::text::target texts() const = 0;
    // One white texture, tinted and stretched into rectangles.
    virtual std::shared_ptr<const texture> blank() = 0;

  protected:
    ~supplies() = default;
  };

  // Whichever of an image, a text, a rectangle and a shape was set last.
  enum class showing : uint8_t { image, text, rectangle, shape };
  static constexpr double max_scale = 1024.0;
  static constexpr int max_side = 16384;
  static constexpr int default_font_size = 24;

  appearance();
  ~appearance();
  appearance(const appearance&) = delete;
  appearance& operator=(const appearance&) = delete;

  // The unscaled size of what is shown, `image` being the image (nullptr: none yet, 0 x 0).
  ::size shown(const texture* image) const;
  showing shows() const { return shows_; }

  // Back to the image; a text no longer shown holds no texture against the budget of texts.
  void show_image();

  uint8_t red() const { return red_; }
  uint8_t green() const { return green_; }
  uint8_t blue() const { return blue_; }
  void set_red(uint8_t red) { red_ = red; }
  void set_green(uint8_t green) { green_ = green; }
  void set_blue(uint8_t blue) { blue_ = blue; }

  // From 0 (not drawn) to max_scale; anything else, NaN included, throws std::runtime_error.
  double scale() const { return scale_; }
  void set_scale(double scale);

  // A part of `image`, which must be there; throws std::runtime_error for one outside it.
  void set_source(int x, int y, int width, int height, const texture* image);
  void clear_source() { source_.reset(); }

  // Each side from 0 to max_side. The blank texture is taken now, so that drawing never fails.
  void set_rect(int width, int height, supplies& from);
  // Beside them, throwing std::runtime_error for a size out of range and changing nothing then:
  // the outline of that rectangle, `thickness` (0 to shape::max_thickness) inside its edges, filled
  // where it meets itself;
  void set_rect(int width, int height, int thickness, supplies& from);
  // a circle, filled or (with a thickness from 0 to shape::max_thickness) outlined inside its edge,
  // its radius from 0 to shape::max_radius, its box's top-left at the position;
  void set_circle(int radius, std::optional<int> thickness, supplies& from);
  // a line from the position to `dx`, `dy` from it, each from -shape::max_length to
  // shape::max_length, `thickness` (0 to shape::max_thickness) across.
  void set_line(int dx, int dy, int thickness, supplies& from);

  // Renders the text whole before it is shown, so that a failure changes nothing.
  void set_text(const std::string& shown, supplies& from);
  void clear_text();
  // The text shown, or nullptr.
  const std::string* shown_text() const;
  const std::string& font_name() const { return font_name_; }
  void set_font(const std::string& filename, supplies& from);
  int font_size() const { return font_size_; }
  void set_font_size(int pixels, supplies& from);
  const textstyle& text_style() const { return style_; }
  // Checks `style` (wrap from 0 to textstyle::max_wrap, line spacing from 0 to
  // textstyle::max_line_spacing, a script of 4 letters or none) and renders the text anew in it.
  void set_text_style(const textstyle& style, supplies& from);

  // Draws what is shown with its top-left corner at (x, y) unscaled (a line going left or up: its
  // start), scaled about its centre, which the angle turns it around; `zoom` times its scale (a
  // camera's zoom).
  void draw(const texture* image, double x, double y, double angle, uint8_t alpha,
            double zoom = 1.0) const;
  // Where the box of what is shown starts from (x, y): (0, 0) but for a line going left or up.
  SDL_FPoint corner() const;
  // How far from the centre of what is shown a shape draws, unscaled; 0 for the rest, which stay
  // inside their box.
  double reach() const;

private:
  void render(std::shared_ptr<::font> f, const std::string& shown, supplies& from);
  void show_shape(std::unique_ptr<::shape> made);

  showing shows_ = showing::image;
  uint8_t red_ = 255;
  uint8_t green_ = 255;
  uint8_t blue_ = 255;
  double scale_ = 1.0;
  std::optional<SDL_Rect> source_;
  ::size rectangle_;
  std::shared_ptr<const texture> blank_;
  // The text is shown when `shows_` says so; `font_` is opened at its first use.
  std::string font_name_;
  int font_size_ = default_font_size;
  textstyle style_;
  std::shared_ptr<::font> font_;
  std::unique_ptr<::text> rendered_;
  // Shown when `shows_` says so.
  std::unique_ptr<::shape> shape_;
};
