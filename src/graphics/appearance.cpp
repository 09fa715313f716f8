/*
 * Keeps one of four contents, named by shows_, and draws it: the caller's image, a text, a filled
 * rectangle or a shape. A setter checks its values and builds the new content from the supplies it
 * is given before it switches shows_, so a throw on the way leaves the old look in place. shown()
 * gives the unscaled size, which draw() scales about its centre. Colour, scale, source rectangle,
 * font and text style outlast a change of content, while a rendered text or a shape is released as
 * soon as something else is shown.
 */
#include "graphics/appearance.hpp"

#include "graphics/bidi.hpp"
#include "graphics/font.hpp"
#include "graphics/texture.hpp"
#include "platform/failure.hpp"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace {
// The limit counts bytes, not characters, so accented letters use it up faster.
void check_text(const std::string& shown) {
  if (shown.size() > text::max_length) {
    throw failure::error("Entity.text", "text too long",
                         fmt::format("{} bytes, at most {}", shown.size(), text::max_length));
  }
  if (shown.find('\0') != std::string::npos) {
    // Positions are reported from 1: in "a\0b" find() gives 1 and the message says byte 2.
    throw failure::error("Entity.text", "text holds a NUL byte",
                         fmt::format("at byte {}", shown.find('\0') + 1));
  }
}

void check_font_size(int pixels) {
  if (pixels < font::min_size || pixels > font::max_size) {
    throw failure::error(
        "Entity.font_size", "font size out of range",
        fmt::format("{}, expected {} to {} pixels", pixels, font::min_size, font::max_size));
  }
}

// A side of 0 passes: draw() returns early for an empty size.
void check_rect(int width, int height) {
  if (width < 0 || height < 0 || width > appearance::max_side || height > appearance::max_side) {
    throw failure::error(
        "Entity.set_rect", "rectangle size out of range",
        fmt::format("{}x{}, expected 0 to {} each", width, height, appearance::max_side));
  }
}

// `member` is the name put in the error, since outlines, circles and lines share this check.
void check_thickness(const char* member, int thickness) {
  if (thickness < 0 || thickness > shape::max_thickness) {
    throw failure::error(member, "thickness out of range",
                         fmt::format("{}, expected 0 to {}", thickness, shape::max_thickness));
  }
}
} // namespace

appearance::appearance() = default;

appearance::~appearance() = default;

::size appearance::shown(const texture* image) const {
  switch (shows_) {
  case showing::text:
    // rendered_ is filled before shows_ becomes text, and shape_ before it becomes shape, so
    // neither is null here.
    return rendered_->dimensions();
  case showing::rectangle:
    return rectangle_;
  case showing::shape:
    return shape_->dimensions();
  case showing::image:
    break;
  }
  if (image == nullptr) {
    return {};
  }
  // With a source of 16x16 in a 64x64 image the size is 16x16, and draw() scales that part alone.
  return source_ ? ::size(source_->w, source_->h) : image->dimensions();
}

// source_ is kept, so the image comes back cut to the same part as before.
void appearance::show_image() {
  shows_ = showing::image;
  rendered_.reset();
  shape_.reset();
}

void appearance::set_scale(double scale) {
  // Written as a negated range so that NaN, which fails both comparisons, throws as well.
  if (!(scale >= 0.0 && scale <= max_scale)) {
    throw failure::error("Entity.scale", "scale out of range",
                         fmt::format("{}, expected a number from 0 to {}",
                                     std::isnan(scale) ? "nan" : fmt::format("{}", scale),
                                     max_scale));
  }
  scale_ = scale;
}

void appearance::set_source(int x, int y, int width, int height, const texture* image) {
  if (image == nullptr) {
    throw failure::error("Entity.set_source", "entity has no pixmap yet",
                         "set its pixmap before its source rectangle");
  }
  // The rectangle may touch the right and bottom edges but not pass them: in an image 64 wide, x
  // 32 with width 32 fits and x 33 does not. An empty one is refused.
  const ::size& whole = image->dimensions();
  // In 64 bits: x + width may pass the largest int.
  if (x < 0 || y < 0 || width <= 0 || height <= 0 ||
      static_cast<int64_t>(x) + width > whole.width() ||
      static_cast<int64_t>(y) + height > whole.height()) {
    throw failure::error(
        "Entity.set_source", "source rectangle outside the image",
        fmt::format("{},{} {}x{} in {}x{}", x, y, width, height, whole.width(), whole.height()));
  }
  source_ = SDL_Rect{x, y, width, height};
}

void appearance::set_rect(int width, int height, supplies& from) {
  check_rect(width, height);
  // Taken at the first rectangle and kept for later ones. It comes before the other members
  // change, so a throw from blank() leaves the old content shown.
  if (!blank_) {
    blank_ = from.blank();
  }
  rectangle_ = ::size(width, height);
  shows_ = showing::rectangle;
  rendered_.reset();
  shape_.reset();
}

void appearance::set_rect(int width, int height, int thickness, supplies& from) {
  check_rect(width, height);
  check_thickness("Entity.set_rect", thickness);
  // One that meets itself is the filled rectangle, drawn as that is.
  if (2 * int64_t{thickness} >= std::min(width, height)) {
    // For 10x6 with thickness 3, 6 >= 6 and the filled one is used; with thickness 2, 4 < 6 leaves
    // a hole and an outline is made. A rectangle with a side of 0 ends here at any thickness.
    set_rect(width, height, from);
    return;
  }
  show_shape(shape::outline(width, height, thickness, from.texts().renderer));
}

void appearance::set_circle(int radius, std::optional<int> thickness, supplies& from) {
  if (radius < 0 || radius > shape::max_radius) {
    throw failure::error("Entity.set_circle", "radius out of range",
                         fmt::format("{}, expected 0 to {}", radius, shape::max_radius));
  }
  if (thickness) {
    check_thickness("Entity.set_circle", *thickness);
  }
  // A missing thickness goes on as -1, a value check_thickness() refuses, so a filled circle can't
  // be mistaken for an outline of thickness 0.
  show_shape(shape::circle(radius, thickness.value_or(-1), from.texts().renderer));
}

void appearance::set_line(int dx, int dy, int thickness, supplies& from) {
  if (dx < -shape::max_length || dx > shape::max_length || dy < -shape::max_length ||
      dy > shape::max_length) {
    throw failure::error("Entity.set_line", "line out of range",
                         fmt::format("{},{}, expected -{} to {} each", dx, dy, shape::max_length,
                                     shape::max_length));
  }
  check_thickness("Entity.set_line", thickness);
  show_shape(shape::line(dx, dy, thickness, from.texts().renderer));
}

// The shape is complete when it gets here: a throw while making it happens in the caller, before
// any member has changed.
void appearance::show_shape(std::unique_ptr<::shape> made) {
  shape_ = std::move(made);
  shows_ = showing::shape;
  rendered_.reset();
}

// The new text is built while rendered_ still owns the old one, which the constructor is handed
// too and which `shown` may refer into. Only a finished text replaces it, so a throw leaves
// rendered_ and font_ as they were. shows_ is left to the caller.
void appearance::render(std::shared_ptr<::font> f, const std::string& shown, supplies& from) {
  rendered_ = std::make_unique<::text>(shown, std::move(f), style_, from.texts(), rendered_.get());
  font_ = rendered_->font();
}

void appearance::set_text(const std::string& shown, supplies& from) {
  check_text(shown);
  // An equal string needs no work: the font and style setters render a shown text again
  // themselves, so it is up to date.
  if (shows_ == showing::text && rendered_->string() == shown) {
    return;
  }
  // font_ is empty before the first use and after a size change made while no text was shown; the
  // font is then opened with the current name and size.
  render(font_ ? font_ : from.font(font_name_, font_size_), shown, from);
  shows_ = showing::text;
  shape_.reset();
}

// Does nothing while a rectangle or a shape is shown, so clearing a text can't take those away.
void appearance::clear_text() {
  if (shows_ == showing::text) {
    show_image();
  }
}

const std::string* appearance::shown_text() const {
  // The pointer leads into rendered_: don't keep it past a call that renders again or shows
  // something else.
  return shows_ == showing::text ? &rendered_->string() : nullptr;
}

void appearance::set_font(const std::string& filename, supplies& from) {
  // The name alone is not enough: while font_ is empty, the same name still goes on to open the
  // file, so a font that can't be opened throws here.
  if (font_ && font_name_ == filename) {
    return;
  }
  std::shared_ptr<::font> f = from.font(filename, font_size_);
  if (shows_ == showing::text) {
    render(std::move(f), rendered_->string(), from);
  } else {
    font_ = std::move(f);
  }
  // Stored last, so that after a throw the name still matches the font in use.
  font_name_ = filename;
}

void appearance::set_font_size(int pixels, supplies& from) {
  check_font_size(pixels);
  if (font_size_ == pixels) {
    return;
  }
  // The font itself is opened when a text needs it.
  if (shows_ != showing::text) {
    // The font held has the old size. Without this reset, set_text() would go on using it.
    font_.reset();
    font_size_ = pixels;
    return;
  }
  render(from.font(font_name_, pixels), rendered_->string(), from);
  // Set only once the text is rendered; if the font or the rendering throws, the old size stays
  // with the old text.
  font_size_ = pixels;
}

void appearance::set_text_style(const textstyle& style, supplies& from) {
  if (style.wrap < 0 || style.wrap > textstyle::max_wrap) {
    throw failure::error(
        "Entity.wrap", "wrap width out of range",
        fmt::format("{}, expected 0 (none) to {} pixels", style.wrap, textstyle::max_wrap));
  }
  // NaN fails both comparisons and is refused here, as in set_scale().
  if (!(style.line_spacing >= 0.0 && style.line_spacing <= textstyle::max_line_spacing)) {
    throw failure::error(
        "Entity.line_spacing", "line spacing out of range",
        fmt::format("{}, expected a number from 0 to {}",
                    std::isnan(style.line_spacing) ? "nan" : fmt::format("{}", style.line_spacing),
                    textstyle::max_line_spacing));
  }
  // An empty script means none was chosen; script_tag() gives 0 for anything but four letters.
  if (!style.script.empty() && bidi::script_tag(style.script) == 0) {
    throw failure::error(
        "Entity.script", "unknown script",
        fmt::format("'{}', expected 4 letters such as 'Arab', or nil", style.script));
  }
  if (style == style_) {
    return;
  }
  if (shows_ == showing::text) {
    // render() reads style_, so the new style has to be in place before the call and the old one
    // put back if it throws.
    const textstyle before = style_;
    style_ = style;
    try {
      render(font_ ? font_ : from.font(font_name_, font_size_), rendered_->string(), from);
    } catch (...) {
      style_ = before;
      throw;
    }
  } else {
    style_ = style;
  }
}

SDL_FPoint appearance::corner() const {
  return shows_ == showing::shape ? shape_->corner() : SDL_FPoint{0, 0};
}

double appearance::reach() const {
  return shows_ == showing::shape ? shape_->reach() : 0.0;
}

void appearance::draw(const texture* image, double x, double y, double angle, uint8_t alpha,
                      double zoom) const {
  if (scale_ == 0.0) {
    return;
  }
  if (shows_ == showing::shape) {
    // About the centre of its box, unscaled; a line's box may start left of or above (x, y).
    const ::size& box = shape_->dimensions();
    const SDL_FPoint corner = shape_->corner();
    // The shape is given its centre, not its top-left: with x 100, a corner at -40 and a box 40
    // wide, that is 100 - 40 + 20 = 80.
    shape_->draw(static_cast<float>(x + corner.x + box.width() / 2.0),
                 static_cast<float>(y + corner.y + box.height() / 2.0), scale_ * zoom, angle,
                 {red_, green_, blue_, alpha});
    return;
  }
  const ::size size = shown(image);
  // This also covers an image that is not there yet: shown() gives 0x0 for nullptr, so the
  // image->draw() below is not reached with one.
  if (size.width() == 0 || size.height() == 0) {
    return;
  }
  // Scaled about the centre of the unscaled rectangle, which the angle turns about too.
  const double scale = scale_ * zoom;
  // With x 10, width 100 and scale 0.5, the destination is 50 wide and starts at 10 + (100 - 50) /
  // 2 = 35; the centre stays at 60. At scale 2 it starts at -40, with the same centre.
  const auto w = static_cast<float>(size.width() * scale);
  const auto h = static_cast<float>(size.height() * scale);
  const SDL_FRect destination{static_cast<float>(x + (size.width() - size.width() * scale) / 2),
                              static_cast<float>(y + (size.height() - size.height() * scale) / 2),
                              w, h};
  const tint colour{red_, green_, blue_, alpha};
  switch (shows_) {
  case showing::image:
    image->draw(source_ ? &*source_ : nullptr, destination, angle, colour);
    break;
  case showing::text:
    rendered_->draw(nullptr, destination, angle, colour);
    break;
  case showing::rectangle:
    blank_->draw(nullptr, destination, angle, colour);
    break;
  // Drawn and returned above; the case is here so that the switch names every value.
  case showing::shape:
    break;
  }
}
