// updaterslot: where an object keeps its update callback. A small callback lives in the slot's
// own memory, so that calling it follows no pointer; a larger one goes on the heap. A call pins
// the slot's callbacks (platform/pinning.hpp): one replaced or cleared during its own call is
// retired, and freed when the call returns.
//
// `Owner` is the object the slot lives in, shared through std::shared_ptr: freeing a callback may
// drop the owner's last reference, so the slot holds the owner while it frees one.
#pragma once

#include "platform/pinning.hpp"

#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

template <typename Owner> class updaterslot {
public:
  // What a call runs.
  class updater {
  public:
    virtual ~updater() = default;
    virtual void call(Owner& self) = 0;
    // Asks the processor for what call() will read, one entity ahead of its turn.
    virtual void prefetch() const {}
  };
  // An updater this small lives inside the slot.
  static constexpr size_t room = 5 * sizeof(void*);

  updaterslot() = default;
  ~updaterslot() { reset(); }
  updaterslot(const updaterslot&) = delete;
  updaterslot& operator=(const updaterslot&) = delete;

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

  // Replaces the callback with a U made from `args`, inside the slot when it fits and the room
  // is free (a callback retired during its own call may still be using it).
  template <typename U, typename... Args> U& emplace(Owner& owner, Args&&... args) {
    static_assert(std::is_base_of_v<updater, U>);
    clear(owner);
    if constexpr (sizeof(U) <= room && alignof(U) <= alignof(void*)) {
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

  // The current callback stops being current; one that is running is retired until it returns.
  void clear(Owner& owner) {
    if (std::exchange(current_, where::none) == where::none) {
      return;
    }
    if (pins_.release()) {
      free_retired(owner);
    }
  }

  // Calls the current callback, if any, with its owner.
  void call(Owner& owner) {
    updater* const u = current();
    if (u == nullptr) {
      return;
    }
    struct pin {
      updaterslot& slot;
      Owner& owner;
      pin(updaterslot& s, Owner& o) : slot(s), owner(o) { slot.pins_.take(); }
      ~pin() {
        if (slot.pins_.give_back()) {
          slot.free_retired(owner);
        }
      }
      pin(const pin&) = delete;
      pin& operator=(const pin&) = delete;
    } guard(*this, owner);
    u->call(owner);
  }

  // Destroys every callback at once, the current one and any retired; not during a call.
  void reset() {
    current_ = where::none;
    if (std::exchange(room_used_, false)) {
      in_room()->~updater();
    }
    heap_.clear();
  }

  // The last byte of the room, for a prefetch of the slot's second cache line.
  const std::byte* room_end() const { return room_ + room - 1; }

private:
  updater* in_room() const {
    return std::launder(reinterpret_cast<updater*>(const_cast<std::byte*>(room_)));
  }

  // Frees every updater but the current one.
  void free_retired(Owner& owner) {
    // What a freed callback holds may be the owner's last reference: the owner, and this slot
    // inside it, outlive this call.
    const std::shared_ptr<Owner> keep = owner.weak_from_this().lock();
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

  // Where the current callback is: in room_, or first in heap_.
  enum class where : uint8_t { none, room, heap } current_ = where::none;
  // Whether room_ holds an updater, the current one or one retired during a call.
  bool room_used_ = false;
  // Nested calls under way; pending when callbacks were retired during them.
  pinning pins_;
  alignas(void*) std::byte room_[room];
  // Updaters that did not fit the room: the current one first, then those retired during a call.
  std::forward_list<std::unique_ptr<updater>> heap_;
};
