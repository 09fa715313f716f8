// entity: one object of the game world: a position, an angle, an opacity, an optional pixmap and
// an optional update callback called once per frame. Always owned through std::shared_ptr.
#pragma once

#include "resources/pixmap.hpp"
#include "resources/resourcemanager.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class entity : public std::enable_shared_from_this<entity> {
public:
  // What update() runs. The script binding implements it to call a Lua function without a
  // shared_ptr copy; set_onupdate(callback) wraps a C++ function in one.
  class updater {
  public:
    virtual ~updater() = default;
    virtual void call(entity& self) = 0;
    // The entity has left the update and draw passes: it is not called any more.
    virtual void unlisted() {}
  };
  using callback = std::function<void(std::shared_ptr<entity>)>;

  explicit entity(const std::string& id);
  virtual ~entity();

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
  // Plays the named sound at once, cutting off whatever was still playing.
  void play_sound(const std::string& filename);
  // An empty callback, or a null updater, clears it. Replacing the callback that is running
  // keeps the old one alive until its call returns.
  void set_onupdate(const callback& onupdate);
  void set_onupdate(std::unique_ptr<updater> onupdate);
  const updater* onupdate() const { return onupdate_.get(); }
  void set_resourcemanager(std::shared_ptr<::resourcemanager> resourcemanager);

  // Set by the entity manager: whether the entity is in the update and draw passes.
  bool listed() const { return listed_; }
  void set_listed(bool listed);

  // Asks the processor for what update() reads beyond the entity itself.
  void prefetch() const { __builtin_prefetch(onupdate_.get()); }

  // Calls the update callback, if any, with the entity itself.
  void update();
  void draw() const {
    if (pixmap_) {
      pixmap_->draw(x_, y_, angle_, alpha_);
    }
  }

private:
  const ::size& dimensions() const;

  // What every frame reads comes first, to share the object's first cache line.
  int32_t x_ = 0;
  int32_t y_ = 0;
  double angle_ = 0.0;
  std::unique_ptr<updater> onupdate_;
  std::shared_ptr<::pixmap> pixmap_;
  uint8_t alpha_ = 255;
  bool listed_ = false;
  // Nested calls of update() under way, and the callbacks replaced during them.
  int running_ = 0;
  std::vector<std::unique_ptr<updater>> retired_;
  std::shared_ptr<::resourcemanager> resourcemanager_;
  std::string id_;
};
