// entity: one object of the game world: a position, an angle, an opacity, an optional pixmap and
// an optional update callback called once per frame. Always owned through std::shared_ptr.
#pragma once

#include "resources/pixmap.hpp"
#include "resources/resourcemanager.hpp"

#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

// Not a base class: its first 64 bytes hold what every frame reads, which the entity manager lays
// on one cache line.
class entity final : public std::enable_shared_from_this<entity> {
public:
  // What update() runs. The script binding implements it to call a Lua function without a
  // shared_ptr copy; set_onupdate(callback) wraps a C++ function in one.
  class updater {
  public:
    virtual ~updater() = default;
    virtual void call(entity& self) = 0;
    // The entity has left the update and draw passes: it is not called any more.
    virtual void unlisted() {}
    // Asks the processor for what call() will read, one entity ahead of its turn.
    virtual void prefetch() const {}
  };
  using callback = std::function<void(std::shared_ptr<entity>)>;
  // An updater this small lives inside the entity itself.
  static constexpr size_t updater_room = 5 * sizeof(void*);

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
  // Plays the named sound at once, cutting off whatever was still playing.
  void play_sound(const std::string& filename);
  // An empty callback, or a null updater, clears it. Replacing the callback that is running
  // keeps the old one alive until its call returns.
  void set_onupdate(const callback& onupdate);
  void set_onupdate(std::unique_ptr<updater> onupdate);
  // Replaces the callback with a U made from `args`, inside the entity when it fits.
  template <typename U, typename... Args> U& emplace_onupdate(Args&&... args);
  const updater* onupdate() const { return current(); }
  void set_resourcemanager(std::shared_ptr<::resourcemanager> resourcemanager);

  // Set by the entity manager: whether the entity is in the update and draw passes.
  bool listed() const { return listed_; }
  void set_listed(bool listed);

  // Asks the processor for the entity's memory ahead of its turn, without reading any of it: the
  // first line for drawing, both for updating.
  void prefetch_draw() const { __builtin_prefetch(this); }
  void prefetch_update() const {
    __builtin_prefetch(this);
    __builtin_prefetch(room_ + updater_room - 1);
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
  updater* in_room() const {
    return std::launder(reinterpret_cast<updater*>(const_cast<std::byte*>(room_)));
  }
  updater* current() const {
    switch (current_) {
    case where::room:
      return in_room();
    case where::heap:
      return heap_.front().get();
    default:
      return nullptr;
    }
  }
  // The current callback stops being current; one that is running is kept until it returns.
  void retire_onupdate();
  // Frees every updater but the current one.
  void free_retired();

  // The first cache line: what the draw pass reads. Then the callback, reaching into the next.
  int32_t x_ = 0;
  int32_t y_ = 0;
  double angle_ = 0.0;
  uint8_t alpha_ = 255;
  bool listed_ = false;
  // Where the current callback is: in room_, or first in heap_.
  enum class where : uint8_t { none, room, heap } current_ = where::none;
  // Whether room_ holds an updater, the current one or one retired during a call.
  bool room_used_ = false;
  // Whether callbacks were retired during the running call.
  bool retired_ = false;
  // Nested calls of update() under way.
  uint16_t running_ = 0;
  std::shared_ptr<::pixmap> pixmap_;
  alignas(void*) std::byte room_[updater_room];
  // Updaters that did not fit the room: the current one first, then those retired during a call.
  std::forward_list<std::unique_ptr<updater>> heap_;
  std::shared_ptr<::resourcemanager> resourcemanager_;
  std::string id_;
};

template <typename U, typename... Args> U& entity::emplace_onupdate(Args&&... args) {
  static_assert(std::is_base_of_v<updater, U>);
  retire_onupdate();
  if constexpr (sizeof(U) <= updater_room && alignof(U) <= alignof(void*)) {
    if (!room_used_) {
      U* made = new (room_) U(std::forward<Args>(args)...);
      room_used_ = true;
      current_ = where::room;
      return *made;
    }
  }
  auto made = std::make_unique<U>(std::forward<Args>(args)...);
  U& result = *made;
  heap_.push_front(std::move(made));
  current_ = where::heap;
  return result;
}
