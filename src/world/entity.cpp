/*
 * Holds one game object's position, callback and look, and turns them into draw calls. A plain
 * entity has just a pixmap; the first style setter creates an appearance through restyle(), and
 * from then on sizes, colours and drawing go through it. Motion and emitter state live with the
 * manager and can be reached only while the entity is listed there. The styled_ bits tell draw()
 * which of these parts to visit. The resource manager must be set before pixmaps, sounds, shapes,
 * text or emitters are used.
 */
#include "world/entity.hpp"

#include "graphics/appearance.hpp"
#include "platform/fixedtext.hpp"
#include "resources/pixmappool.hpp"
#include "resources/resourcemanager.hpp"
#include "world/entitymanager.hpp"
#include "world/motion.hpp"

#include <iostream>
#include <stdexcept>

namespace {
// Adapts a plain callback to the updater interface. The callback receives an owning pointer from
// shared_from_this(), so the entity must already be held by a shared_ptr when it is updated.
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

// Shares the caller's string instead of copying it. It must not be null, because the destructor
// prints it.
entity::entity(std::shared_ptr<const std::string> id) : id_(std::move(id)) {}

entity::~entity() {
  std::cout << fixedtext::entity_destroyed << *id_ << std::endl;
  // The callback goes first, then the resource manager and the pixmap.
  onupdate_.reset();
  // Without these explicit resets the members would go in reverse order of declaration.
  resourcemanager_.reset();
  pixmap_.reset();
}

bool entity::lacks_image() const {
  // A shape or text needs no pixmap, so only an entity whose look is still the image counts as
  // lacking one.
  return !pixmap_ && (!looks_ || looks_->shows() == appearance::showing::image);
}

::size entity::dimensions() const {
  if (lacks_image()) {
    throw std::runtime_error("entity has no pixmap yet: set its pixmap before asking its size");
  }
  return shown_size();
}

::size entity::shown_size() const {
  // Gives an empty size where dimensions() throws, for callers that can meet an entity with no
  // image yet.
  if (lacks_image()) {
    return {};
  }
  // Without looks_, lacks_image() being false means the pixmap is set, so it needs no further test
  // here.
  return looks_ ? looks_->shown(pixmap_.get()) : pixmap_->dimensions();
}

SDL_FPoint entity::shown_corner() const {
  return looks_ ? looks_->corner() : SDL_FPoint{0, 0};
}

int entity::get_width() const {
  return dimensions().width();
}

int entity::get_height() const {
  return dimensions().height();
}

void entity::set_pixmap(const std::string& filename) {
  // If the pool throws, the assignment never happens and the old pixmap stays.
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

void entity::set_listed(bool listed, entitymanager* manager) {
  listed_ = listed;
  if (manager_ != nullptr && manager_ != manager) {
    // Must run while manager_ still points to the old manager, which holds the motion state. Being
    // listed again with the same manager keeps that state.
    manager_->motions().forget(*this);
  }
  // Once this is null, motion() returns null and layer changes notify nobody.
  manager_ = listed ? manager : nullptr;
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
  // The change is applied before the appearance is installed, so if it throws, an unstyled entity
  // stays unstyled. A change to existing looks has no such rollback here.
  change(*fresh);
  looks_ = std::move(fresh);
  styled_ |= has_looks;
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
  // Setting the same layer again does not disturb the manager. The new value is stored before the
  // manager is told.
  if (layer != layer_) {
    layer_ = layer;
    if (manager_ != nullptr) {
      manager_->layer_changed();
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

void entity::set_rect(int width, int height, int thickness) {
  restyle([&](appearance& a) { a.set_rect(width, height, thickness, *resourcemanager_); });
}

void entity::set_circle(int radius, std::optional<int> thickness) {
  restyle([&](appearance& a) { a.set_circle(radius, thickness, *resourcemanager_); });
}

void entity::set_line(int dx, int dy, int thickness) {
  restyle([&](appearance& a) { a.set_line(dx, dy, thickness, *resourcemanager_); });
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
  // Static, so that the returned reference outlives the call when there are no looks.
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

void entity::set_text_style(const textstyle& layout) {
  restyle([&](appearance& a) { a.set_text_style(layout, *resourcemanager_); });
}

::motion* entity::motion() {
  return manager_ != nullptr ? &manager_->motions().make(*this) : nullptr;
}

::motion* entity::motion_state() const {
  return manager_ != nullptr ? manager_->motions().find(*this) : nullptr;
}

void entity::set_emitter(emitter::settings s, const std::string& image, bool sized) {
  if (image.empty()) {
    s.image = resourcemanager_->blank();
  } else {
    auto shown = resourcemanager_->pixmappool().get(image);
    // An unsized emitter takes the image's own size: a 16 by 8 image gives particles of width 16
    // and height 8.
    if (!sized) {
      s.width = static_cast<float>(shown->dimensions().width());
      s.height = static_cast<float>(shown->dimensions().height());
    }
    s.image = std::move(shown);
  }
  // An entity in no manager has no motion, so the settings are dropped and the emits bit stays
  // unset.
  if (::motion* m = motion()) {
    m->set_emitter(std::move(s));
    styled_ |= emits;
  }
}

void entity::clear_emitter() {
  // Uses the lookup, not motion(), as there is nothing to clear if no motion exists.
  if (::motion* m = motion_state()) {
    m->clear_emitter();
  }
  styled_ &= static_cast<uint8_t>(~emits);
}

void entity::draw(const camera::frame& through) const {
  // The image alone, or under an emitter's particles.
  const auto image = [&] {
    const ::size shown = pixmap_->dimensions();
    const auto at = through.place(x_, y_, angle_, shown, 1.0);
    if (!at) {
      return;
    }
    // Sub-pixel: a zoomed or turned view rarely lands on whole pixels.
    const SDL_FRect onto{static_cast<float>(at->x + shown.width() * (1.0 - at->zoom) / 2),
                         static_cast<float>(at->y + shown.height() * (1.0 - at->zoom) / 2),
                         static_cast<float>(shown.width() * at->zoom),
                         static_cast<float>(shown.height() * at->zoom)};
    // The box is scaled about its centre: 100 wide at zoom 0.5 becomes 50 wide and shifts by 25,
    // so its middle stays at 50. The white tint leaves just alpha_ to take effect.
    pixmap_->draw(nullptr, onto, at->angle, tint{255, 255, 255, alpha_});
  };
  // The plain case skips both the motion lookup and the looks.
  if (styled_ == 0) {
    if (pixmap_) {
      image();
    }
    return;
  }
  if ((styled_ & emits) != 0) {
    // The bit can outlast the motion, since leaving a manager does not clear it, hence the null
    // tests. Particles are drawn first, so the image or looks land on top.
    if (const ::motion* m = motion_state(); m != nullptr && m->emitter() != nullptr) {
      m->emitter()->draw(alpha_, through.particles());
    }
  }
  if (!looks_) {
    if (pixmap_) {
      image();
    }
    return;
  }
  // Particles have been drawn by now; a zero scale hides only the looks.
  if (looks_->scale() == 0.0) {
    return;
  }
  // A line going left or up starts its box away from (x, y): the box is what the view places,
  // and a thick line reaches past it.
  const SDL_FPoint corner = looks_->corner();
  const ::size shown = looks_->shown(pixmap_.get());
  const auto at =
      through.place(x_ + corner.x, y_ + corner.y, angle_, shown, looks_->scale(), looks_->reach());
  if (!at) {
    return;
  }
  // Takes the corner off again because the looks expect the entity's origin. With x 100 and corner
  // -30 the box is placed at 70; if the view leaves it there, 100 is passed on.
  looks_->draw(pixmap_.get(), at->x - corner.x, at->y - corner.y, at->angle, alpha_, at->zoom);
}

// Draws at the entity's own coordinates with no camera, in the same order as draw(): particles,
// then the looks or else the bare pixmap.
void entity::draw_styled() const {
  if ((styled_ & emits) != 0) {
    if (const ::motion* m = motion_state(); m != nullptr && m->emitter() != nullptr) {
      m->emitter()->draw(alpha_);
    }
  }
  if (looks_) {
    looks_->draw(pixmap_.get(), x_, y_, angle_, alpha_);
  } else if (pixmap_) {
    pixmap_->draw(x_, y_, angle_, alpha_);
  }
}
