#include "graphics/appearance.hpp"

#include "graphics/bidi.hpp"
#include "graphics/font.hpp"
#include "graphics/texture.hpp"
#include "platform/failure.hpp"

#include <cmath>
#include <fmt/format.h>
#include <stdexcept>

namespace {
void check_text(const std::string& shown) {
  if (shown.size() > text::max_length) {
    throw failure::error("Entity.text", "text too long",
                         fmt::format("{} bytes, at most {}", shown.size(), text::max_length));
  }
  if (shown.find('\0') != std::string::npos) {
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
} // namespace

appearance::appearance() = default;

appearance::~appearance() = default;

::size appearance::shown(const texture* image) const {
  switch (shows_) {
  case showing::text:
    return rendered_->dimensions();
  case showing::rectangle:
    return rectangle_;
  case showing::image:
    break;
  }
  if (image == nullptr) {
    return {};
  }
  return source_ ? ::size(source_->w, source_->h) : image->dimensions();
}

void appearance::show_image() {
  shows_ = showing::image;
  rendered_.reset();
}

void appearance::set_scale(double scale) {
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
  if (width < 0 || height < 0 || width > max_side || height > max_side) {
    throw failure::error("Entity.set_rect", "rectangle size out of range",
                         fmt::format("{}x{}, expected 0 to {} each", width, height, max_side));
  }
  if (!blank_) {
    blank_ = from.blank();
  }
  rectangle_ = ::size(width, height);
  shows_ = showing::rectangle;
  rendered_.reset();
}

void appearance::render(std::shared_ptr<::font> f, const std::string& shown, supplies& from) {
  rendered_ = std::make_unique<::text>(shown, std::move(f), style_, from.texts(), rendered_.get());
  font_ = rendered_->font();
}

void appearance::set_text(const std::string& shown, supplies& from) {
  check_text(shown);
  if (shows_ == showing::text && rendered_->string() == shown) {
    return;
  }
  render(font_ ? font_ : from.font(font_name_, font_size_), shown, from);
  shows_ = showing::text;
}

void appearance::clear_text() {
  if (shows_ == showing::text) {
    show_image();
  }
}

const std::string* appearance::shown_text() const {
  return shows_ == showing::text ? &rendered_->string() : nullptr;
}

void appearance::set_font(const std::string& filename, supplies& from) {
  if (font_ && font_name_ == filename) {
    return;
  }
  std::shared_ptr<::font> f = from.font(filename, font_size_);
  if (shows_ == showing::text) {
    render(std::move(f), rendered_->string(), from);
  } else {
    font_ = std::move(f);
  }
  font_name_ = filename;
}

void appearance::set_font_size(int pixels, supplies& from) {
  check_font_size(pixels);
  if (font_size_ == pixels) {
    return;
  }
  // The font itself is opened when a text needs it.
  if (shows_ != showing::text) {
    font_.reset();
    font_size_ = pixels;
    return;
  }
  render(from.font(font_name_, pixels), rendered_->string(), from);
  font_size_ = pixels;
}

void appearance::set_text_style(const textstyle& style, supplies& from) {
  if (style.wrap < 0 || style.wrap > textstyle::max_wrap) {
    throw failure::error(
        "Entity.wrap", "wrap width out of range",
        fmt::format("{}, expected 0 (none) to {} pixels", style.wrap, textstyle::max_wrap));
  }
  if (!(style.line_spacing >= 0.0 && style.line_spacing <= textstyle::max_line_spacing)) {
    throw failure::error(
        "Entity.line_spacing", "line spacing out of range",
        fmt::format("{}, expected a number from 0 to {}",
                    std::isnan(style.line_spacing) ? "nan" : fmt::format("{}", style.line_spacing),
                    textstyle::max_line_spacing));
  }
  if (!style.script.empty() && bidi::script_tag(style.script) == 0) {
    throw failure::error(
        "Entity.script", "unknown script",
        fmt::format("'{}', expected 4 letters such as 'Arab', or nil", style.script));
  }
  if (style == style_) {
    return;
  }
  if (shows_ == showing::text) {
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

void appearance::draw(const texture* image, int x, int y, double angle, uint8_t alpha) const {
  if (scale_ == 0.0) {
    return;
  }
  const ::size size = shown(image);
  if (size.width() == 0 || size.height() == 0) {
    return;
  }
  // Scaled about the centre of the unscaled rectangle, which the angle turns about too.
  const auto w = static_cast<float>(size.width() * scale_);
  const auto h = static_cast<float>(size.height() * scale_);
  const SDL_FRect destination{static_cast<float>(x + (size.width() - size.width() * scale_) / 2),
                              static_cast<float>(y + (size.height() - size.height() * scale_) / 2),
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
  }
}
