#include "world/entity.hpp"

#include "graphics/appearance.hpp"
#include "platform/fixedtext.hpp"
#include "resources/pixmappool.hpp"
#include "resources/resourcemanager.hpp"

#include <iostream>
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

entity::entity(const std::string& id) : id_(std::make_shared<const std::string>(id)) {}

entity::entity(std::shared_ptr<const std::string> id) : id_(std::move(id)) {}

entity::~entity() {
  std::cout << fixedtext::entity_destroyed << *id_ << std::endl;
  // The callback goes first, then the resource manager and the pixmap.
  onupdate_.reset();
  resourcemanager_.reset();
  pixmap_.reset();
}

::size entity::dimensions() const {
  if (!pixmap_ && (!looks_ || looks_->shows() == appearance::showing::image)) {
    throw std::runtime_error("entity has no pixmap yet: set its pixmap before asking its size");
  }
  return looks_ ? looks_->shown(pixmap_.get()) : pixmap_->dimensions();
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
    looks_->show_image();
  }
}

void entity::play_sound(const std::string& filename) {
  resourcemanager_->play_sound(filename);
}

void entity::mix_sound(const std::string& filename, double volume) {
  resourcemanager_->mix_sound(filename, volume);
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

template <typename F> void entity::restyle(F&& change) {
  if (looks_) {
    change(*looks_);
    return;
  }
  auto fresh = std::make_unique<appearance>();
  change(*fresh);
  looks_ = std::move(fresh);
  styled_ = true;
}

uint8_t entity::get_red() const {
  return looks_ ? looks_->red() : 255;
}

uint8_t entity::get_green() const {
  return looks_ ? looks_->green() : 255;
}

uint8_t entity::get_blue() const {
  return looks_ ? looks_->blue() : 255;
}

void entity::set_red(uint8_t red) {
  restyle([&](appearance& a) { a.set_red(red); });
}

void entity::set_green(uint8_t green) {
  restyle([&](appearance& a) { a.set_green(green); });
}

void entity::set_blue(uint8_t blue) {
  restyle([&](appearance& a) { a.set_blue(blue); });
}

double entity::get_scale() const {
  return looks_ ? looks_->scale() : 1.0;
}

void entity::set_scale(double scale) {
  restyle([&](appearance& a) { a.set_scale(scale); });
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
  restyle([&](appearance& a) { a.set_source(x, y, width, height, pixmap_.get()); });
}

void entity::clear_source() {
  if (looks_) {
    looks_->clear_source();
  }
}

void entity::set_rect(int width, int height) {
  restyle([&](appearance& a) { a.set_rect(width, height, *resourcemanager_); });
}

void entity::set_text(const std::string& shown) {
  restyle([&](appearance& a) { a.set_text(shown, *resourcemanager_); });
}

void entity::clear_text() {
  if (looks_) {
    looks_->clear_text();
  }
}

const std::string* entity::get_text() const {
  return looks_ ? looks_->shown_text() : nullptr;
}

const std::string& entity::get_font() const {
  static const std::string none;
  return looks_ ? looks_->font_name() : none;
}

int entity::get_font_size() const {
  return looks_ ? looks_->font_size() : appearance::default_font_size;
}

void entity::set_font(const std::string& filename) {
  restyle([&](appearance& a) { a.set_font(filename, *resourcemanager_); });
}

void entity::set_font_size(int pixels) {
  restyle([&](appearance& a) { a.set_font_size(pixels, *resourcemanager_); });
}

const textstyle& entity::get_text_style() const {
  static const textstyle plain;
  return looks_ ? looks_->text_style() : plain;
}

void entity::set_text_style(const textstyle& style) {
  restyle([&](appearance& a) { a.set_text_style(style, *resourcemanager_); });
}

void entity::draw_styled() const {
  looks_->draw(pixmap_.get(), x_, y_, angle_, alpha_);
}
