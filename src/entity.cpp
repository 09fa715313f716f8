/*
 * Gives a game object its picture, sounds and per-frame callback, looking up pixmaps and sounds by
 * filename in a shared resource manager. That manager must be set before either is requested.
 * Without a callback update does nothing, and without a pixmap draw does nothing.
 */
#include "entity.hpp"

#include <iostream>
#include <stdexcept>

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
  pixmap_ = resourcemanager_->pixmappool()->get(filename);
}

void entity::play_sound(const std::string& filename) {
  resourcemanager_->soundmanager()->get(filename)->play();
}

void entity::set_onupdate(const callback& onupdate) {
  onupdate_ = onupdate;
}

void entity::set_resourcemanager(std::shared_ptr<::resourcemanager> resourcemanager) {
  resourcemanager_ = std::move(resourcemanager);
}

void entity::update() {
  if (!onupdate_) {
    return;
  }
  // shared_from_this requires that a shared_ptr already owns the entity.
  onupdate_(shared_from_this());
}

void entity::draw() const {
  if (pixmap_) {
    pixmap_->draw(x_, y_, angle_, alpha_);
  }
}
