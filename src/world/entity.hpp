// entity: one object of the game world: a position, an angle, an opacity, an optional pixmap and
// an optional update callback called once per frame. Always owned through std::shared_ptr.
#pragma once

#include "resources/pixmap.hpp"
#include "resources/resourcemanager.hpp"
#include "world/updaterslot.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

// Not a base class: its first 64 bytes hold what every frame reads, which the entity manager lays
// on one cache line.
class entity final : public std::enable_shared_from_this<entity> {
public:
  // What update() runs. The script binding implements it to call a Lua function without a
  // shared_ptr copy; set_onupdate(callback) wraps a C++ function in one.
  using updater = updaterslot<entity>::updater;
  using callback = std::function<void(std::shared_ptr<entity>)>;

  explicit entity(const std::string& id);
  ~entity();
  entity(const entity&) = delete;
  entity& operator=(const entity&) = delete;

  int get_x() const { return x_; }
  int get_y() const { return y_; }
  void set_x(int x) { x_ = x; }
  void set_y(int y) { y_ = y; }
  // The pixmap's size; throws std::runtime_error while the entity has no pixmap.
  int get_width() const;
  int get_height() const;
  double get_angle() const { return angle_; }
  void set_angle(double angle) { angle_ = angle; }
  unsigned char get_alpha() const { return alpha_; }
  void set_alpha(unsigned char alpha) { alpha_ = alpha; }

  // Shows the named image; when the load fails the entity keeps the image it had.
  void set_pixmap(const std::string& filename);
  // Plays the named sound at once, cutting off whatever was still playing, mixed sounds and
  // music included.
  void play_sound(const std::string& filename);
  // Starts the named sound over whatever plays, at a volume from 0 to 1 (see mixer::gain).
  void mix_sound(const std::string& filename, double volume);
  // An empty callback clears it. Replacing the callback that is running keeps the old one alive
  // until its call returns.
  void set_onupdate(const callback& onupdate);
  // Replaces the callback with a U made from `args`, inside the entity when it fits.
  template <typename U, typename... Args> U& emplace_onupdate(Args&&... args) {
    return onupdate_.emplace<U>(*this, std::forward<Args>(args)...);
  }
  const updater* onupdate() const { return onupdate_.current(); }
  void set_resourcemanager(std::shared_ptr<::resourcemanager> resourcemanager);

  // Set by the entity manager: whether the entity is in the update and draw passes.
  bool listed() const { return listed_; }
  void set_listed(bool listed);

  // Asks the processor for the entity's memory ahead of its turn, without reading any of it: the
  // first line for drawing, both for updating.
  void prefetch_draw() const { __builtin_prefetch(this); }
  void prefetch_update() const {
    __builtin_prefetch(this);
    __builtin_prefetch(onupdate_.room_end());
  }
  // Asks for what the callback reads; this reads the entity, so it should have arrived by now.
  void prefetch_callback() const {
    if (const updater* u = onupdate()) {
      u->prefetch();
    }
  }

  // Calls the update callback, if any, with the entity itself.
  void update();
  void draw() const {
    if (pixmap_) {
      pixmap_->draw(x_, y_, angle_, alpha_);
    }
  }

private:
  const ::size& dimensions() const;

  // The first cache line: what the draw pass reads, then the callback's flags. Its room follows
  // on the next line.
  int32_t x_ = 0;
  int32_t y_ = 0;
  double angle_ = 0.0;
  uint8_t alpha_ = 255;
  bool listed_ = false;
  std::shared_ptr<::pixmap> pixmap_;
  updaterslot<entity> onupdate_;
  std::shared_ptr<::resourcemanager> resourcemanager_;
  std::string id_;
};
