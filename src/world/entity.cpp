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

entity::entity(const std::string& id) : id_(id) {}

entity::~entity() {
  std::cout << "entity::~entity(), id: " << id_ << std::endl;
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
  resourcemanager_->soundmanager().get(filename)->play();
}

void entity::set_onupdate(const callback& onupdate) {
  set_onupdate(onupdate ? std::make_unique<function_updater>(onupdate) : nullptr);
}

void entity::set_onupdate(std::unique_ptr<updater> onupdate) {
  if (running_ > 0 && onupdate_) {
    retired_.push_back(std::move(onupdate_));
  }
  onupdate_ = std::move(onupdate);
}

void entity::set_resourcemanager(std::shared_ptr<::resourcemanager> resourcemanager) {
  resourcemanager_ = std::move(resourcemanager);
}

void entity::set_listed(bool listed) {
  listed_ = listed;
  if (!listed && onupdate_) {
    onupdate_->unlisted();
  }
}

void entity::update() {
  if (!onupdate_) {
    return;
  }
  // A callback may replace or clear itself: the updater it runs in stays until the call returns.
  struct running {
    entity& self;
    explicit running(entity& e) : self(e) { ++self.running_; }
    ~running() {
      if (--self.running_ == 0 && !self.retired_.empty()) {
        // Moved out first: what a retired callback holds may be the entity's last owner.
        const auto retired = std::move(self.retired_);
      }
    }
    running(const running&) = delete;
    running& operator=(const running&) = delete;
  } guard(*this);
  onupdate_->call(*this);
}
