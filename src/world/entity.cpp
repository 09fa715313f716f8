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
  if (room_used_) {
    in_room()->~updater();
  }
  heap_.clear();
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
  resourcemanager_->soundmanager().get(filename)->play();
}

void entity::set_onupdate(const callback& onupdate) {
  if (onupdate) {
    emplace_onupdate<function_updater>(onupdate);
  } else {
    retire_onupdate();
  }
}

void entity::set_onupdate(std::unique_ptr<updater> onupdate) {
  retire_onupdate();
  if (onupdate) {
    heap_.push_front(std::move(onupdate));
    current_ = where::heap;
  }
}

void entity::retire_onupdate() {
  if (std::exchange(current_, where::none) == where::none) {
    return;
  }
  if (running_ > 0) {
    retired_ = true;
  } else {
    free_retired();
  }
}

void entity::free_retired() {
  retired_ = false;
  // What a freed callback holds may be the entity's last owner: the entity outlives this call.
  const std::shared_ptr<entity> self = weak_from_this().lock();
  std::forward_list<std::unique_ptr<updater>> freed;
  if (current_ == where::heap) {
    freed.splice_after(freed.before_begin(), heap_, heap_.begin(), heap_.end());
  } else {
    freed.swap(heap_);
  }
  if (room_used_ && current_ != where::room) {
    room_used_ = false;
    in_room()->~updater();
  }
}

void entity::set_resourcemanager(std::shared_ptr<::resourcemanager> resourcemanager) {
  resourcemanager_ = std::move(resourcemanager);
}

void entity::set_listed(bool listed) {
  listed_ = listed;
  if (updater* u = current(); !listed && u != nullptr) {
    u->unlisted();
  }
}

void entity::update() {
  updater* const u = current();
  if (u == nullptr) {
    return;
  }
  // A callback may replace or clear itself: the updater it runs in stays until the call returns.
  struct running {
    entity& self;
    explicit running(entity& e) : self(e) { ++self.running_; }
    ~running() {
      if (--self.running_ == 0 && self.retired_) {
        self.free_retired();
      }
    }
    running(const running&) = delete;
    running& operator=(const running&) = delete;
  } guard(*this);
  u->call(*this);
}
