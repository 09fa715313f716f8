#include "world/entity.hpp"

#include "graphics/font.hpp"
#include "graphics/text.hpp"
#include "platform/failure.hpp"

#include <SDL.h>
#include <cmath>
#include <fmt/format.h>
#include <iostream>
#include <optional>
#include <stdexcept>

namespace {
class function_updater final : public entity::updater {
public:
  explicit function_updater(entity::callback function) : function_(std::move(function)) {}
  void call(entity& self) override { function_(self.shared_from_this()); }

private:
  entity::callback function_;
};
} // namespace

static_assert(sizeof(entity) <= 160, "entity manager blocks hold the entity in three cache lines");

// What only entities using the members beyond position, angle, alpha and image need.
struct entity::looks {
  showing shows = showing::image;
  uint8_t red = 255;
  uint8_t green = 255;
  uint8_t blue = 255;
  double scale = 1.0;
  std::optional<SDL_Rect> source;
  ::size rectangle;
  // The text is shown when `shows` says so; `font` is opened at its first use.
  std::string font_name;
  int font_size = default_font_size;
  std::shared_ptr<::font> font;
  std::unique_ptr<::text> rendered;

  // Renders `shown` in `f` whole before it takes either, so that a failure changes nothing.
  void render(resourcemanager& resources, std::shared_ptr<::font> f, const std::string& shown) {
    rendered = std::make_unique<::text>(shown, std::move(f), resources.texts(), rendered.get());
    font = rendered->font();
  }
};

entity::entity(const std::string& id) : id_(std::make_shared<const std::string>(id)) {}

entity::entity(std::shared_ptr<const std::string> id) : id_(std::move(id)) {}

entity::~entity() {
  std::cout << "entity::~entity(), id: " << *id_ << std::endl;
  // The callback goes first, then the resource manager and the pixmap.
  onupdate_.reset();
  resourcemanager_.reset();
  pixmap_.reset();
}

::size entity::shown() const {
  if (looks_) {
    switch (looks_->shows) {
    case showing::text:
      return looks_->rendered->dimensions();
    case showing::rectangle:
      return looks_->rectangle;
    case showing::image:
      if (looks_->source && pixmap_) {
        return {looks_->source->w, looks_->source->h};
      }
      break;
    }
  }
  return pixmap_ ? pixmap_->dimensions() : ::size();
}

::size entity::dimensions() const {
  if (!pixmap_ && (!looks_ || looks_->shows == showing::image)) {
    throw std::runtime_error("entity has no pixmap yet: set its pixmap before asking its size");
  }
  return shown();
}

int entity::get_width() const {
  return dimensions().width();
}

int entity::get_height() const {
  return dimensions().height();
}

void entity::set_pixmap(const std::string& filename) {
  pixmap_ = resourcemanager_->pixmappool().get(filename);
  if (looks_) {
    looks_->shows = showing::image;
    // A text no longer shown holds no texture against the budget of texts.
    looks_->rendered.reset();
  }
}

void entity::play_sound(const std::string& filename) {
  const std::shared_ptr<soundfx> sound = resourcemanager_->soundmanager().get(filename);
  sound->play();
  resourcemanager_->mixer().played(sound);
}

void entity::mix_sound(const std::string& filename, double volume) {
  resourcemanager_->mixer().mix(resourcemanager_->soundmanager().get(filename), volume);
}

void entity::set_onupdate(const callback& onupdate) {
  if (onupdate) {
    emplace_onupdate<function_updater>(onupdate);
  } else {
    onupdate_.clear(*this);
  }
}

void entity::set_resourcemanager(std::shared_ptr<::resourcemanager> resourcemanager) {
  resourcemanager_ = std::move(resourcemanager);
}

void entity::set_listed(bool listed, bool* reorder) {
  listed_ = listed;
  reorder_ = listed ? reorder : nullptr;
  // Off the passes nothing calls the callback again, and what it holds may hold this entity
  // (a Lua closure that reaches its handle, a loop no collector sees): let it go now. One that
  // is running goes when its call returns.
  if (!listed) {
    onupdate_.clear(*this);
  }
}

void entity::update() {
  onupdate_.call(*this);
}

entity::looks& entity::styled() {
  if (!looks_) {
    looks_ = std::make_unique<looks>();
    styled_ = true;
  }
  return *looks_;
}

uint8_t entity::get_red() const {
  return looks_ ? looks_->red : 255;
}

uint8_t entity::get_green() const {
  return looks_ ? looks_->green : 255;
}

uint8_t entity::get_blue() const {
  return looks_ ? looks_->blue : 255;
}

void entity::set_red(uint8_t red) {
  styled().red = red;
}

void entity::set_green(uint8_t green) {
  styled().green = green;
}

void entity::set_blue(uint8_t blue) {
  styled().blue = blue;
}

double entity::get_scale() const {
  return looks_ ? looks_->scale : 1.0;
}

void entity::set_scale(double scale) {
  if (!(scale >= 0.0 && scale <= max_scale)) {
    throw failure::error("Entity.scale", "scale out of range",
                         fmt::format("{}, expected a number from 0 to {}",
                                     std::isnan(scale) ? "nan" : fmt::format("{}", scale),
                                     max_scale));
  }
  styled().scale = scale;
}

void entity::set_layer(int layer) {
  if (layer != layer_) {
    layer_ = layer;
    if (reorder_ != nullptr) {
      *reorder_ = true;
    }
  }
}

void entity::set_source(int x, int y, int width, int height) {
  if (!pixmap_) {
    throw failure::error("Entity.set_source", "entity has no pixmap yet",
                         "set its pixmap before its source rectangle");
  }
  const ::size& image = pixmap_->dimensions();
  // In 64 bits: x + width may pass the largest int.
  if (x < 0 || y < 0 || width <= 0 || height <= 0 ||
      static_cast<int64_t>(x) + width > image.width() ||
      static_cast<int64_t>(y) + height > image.height()) {
    throw failure::error(
        "Entity.set_source", "source rectangle outside the image",
        fmt::format("{},{} {}x{} in {}x{}", x, y, width, height, image.width(), image.height()));
  }
  styled().source = SDL_Rect{x, y, width, height};
}

void entity::clear_source() {
  if (looks_) {
    looks_->source.reset();
  }
}

void entity::set_rect(int width, int height) {
  if (width < 0 || height < 0 || width > max_side || height > max_side) {
    throw failure::error("Entity.set_rect", "rectangle size out of range",
                         fmt::format("{}x{}, expected 0 to {} each", width, height, max_side));
  }
  // Made now, so that drawing never fails.
  resourcemanager_->blank();
  looks& l = styled();
  l.rectangle = ::size(width, height);
  l.shows = showing::rectangle;
  l.rendered.reset();
}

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

void entity::set_text(const std::string& shown) {
  check_text(shown);
  looks& l = styled();
  if (l.shows == showing::text && l.rendered->string() == shown) {
    return;
  }
  l.render(*resourcemanager_,
           l.font ? l.font : resourcemanager_->fontpool().get(l.font_name, l.font_size), shown);
  l.shows = showing::text;
}

void entity::clear_text() {
  if (looks_ && looks_->shows == showing::text) {
    looks_->shows = showing::image;
    looks_->rendered.reset();
  }
}

const std::string* entity::get_text() const {
  return looks_ && looks_->shows == showing::text ? &looks_->rendered->string() : nullptr;
}

const std::string& entity::get_font() const {
  static const std::string none;
  return looks_ ? looks_->font_name : none;
}

int entity::get_font_size() const {
  return looks_ ? looks_->font_size : default_font_size;
}

void entity::set_font(const std::string& filename) {
  looks& l = styled();
  if (l.font && l.font_name == filename) {
    return;
  }
  std::shared_ptr<::font> f = resourcemanager_->fontpool().get(filename, l.font_size);
  if (l.shows == showing::text) {
    l.render(*resourcemanager_, std::move(f), l.rendered->string());
  } else {
    l.font = std::move(f);
  }
  l.font_name = filename;
}

void entity::set_font_size(int pixels) {
  check_font_size(pixels);
  looks& l = styled();
  if (l.font_size == pixels) {
    return;
  }
  // The font itself is opened when a text needs it.
  if (l.shows != showing::text) {
    l.font.reset();
    l.font_size = pixels;
    return;
  }
  l.render(*resourcemanager_, resourcemanager_->fontpool().get(l.font_name, pixels),
           l.rendered->string());
  l.font_size = pixels;
}

void entity::draw_styled() const {
  const looks& l = *looks_;
  if (l.scale == 0.0) {
    return;
  }
  const ::size size = shown();
  if (size.width() == 0 || size.height() == 0) {
    return;
  }
  // Scaled about the centre of the unscaled rectangle, which the angle turns about too.
  const auto w = static_cast<float>(size.width() * l.scale);
  const auto h = static_cast<float>(size.height() * l.scale);
  const SDL_FRect destination{
      static_cast<float>(x_ + (size.width() - size.width() * l.scale) / 2),
      static_cast<float>(y_ + (size.height() - size.height() * l.scale) / 2), w, h};
  const tint colour{l.red, l.green, l.blue, alpha_};
  switch (l.shows) {
  case showing::image:
    pixmap_->draw(l.source ? &*l.source : nullptr, destination, angle_, colour);
    break;
  case showing::text:
    if (l.rendered) {
      l.rendered->draw(nullptr, destination, angle_, colour);
    }
    break;
  case showing::rectangle:
    resourcemanager_->blank().draw(nullptr, destination, angle_, colour);
    break;
  }
}
