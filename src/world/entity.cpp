#include "world/entity.hpp"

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

entity::entity(const std::string& id) : id_(id) {}

entity::~entity() {
  std::cout << "entity::~entity(), id: " << id_ << std::endl;
  // The callback goes first, then the resource manager and the pixmap.
  onupdate_.reset();
  resourcemanager_.reset();
  pixmap_.reset();
}

const ::size& entity::dimensions() const {
  if (!pixmap_) {
    throw std::runtime_error("entity has no pixmap yet: set its pixmap before asking its size");
  }
  return pixmap_->dimensions();
}

int entity::get_width() const {
  return dimensions().width();
}

int entity::get_height() const {
  return dimensions().height();
}

void entity::set_pixmap(const std::string& filename) {
  pixmap_ = resourcemanager_->pixmappool().get(filename);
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

void entity::set_listed(bool listed) {
  listed_ = listed;
  if (updater* u = onupdate_.current(); !listed && u != nullptr) {
    u->unlisted();
  }
}

void entity::update() {
  onupdate_.call(*this);
}
