// entitymanager: every live entity in spawn order, walked front to back by the main loop's
// update and draw passes.
#pragma once

#include "entity.hpp"

#include <list>
#include <memory>

class entitymanager {
public:
  // Appends at the end: an entity added during a walk is reached later in that walk.
  void add(std::shared_ptr<entity> e);
  // Removes every element pointing at the same entity; an entity not listed is ignored.
  void remove(const std::shared_ptr<entity>& e);
  const std::list<std::shared_ptr<entity>>& entities() const { return entities_; }

  // Calls f on every listed entity, front to back, holding a shared reference for each call.
  // Callbacks may add and remove entities, the one being called included: during a walk a
  // removal only empties the element, and the emptied elements are erased when the outermost
  // walk ends, so iterators stay valid and nobody pays for it while nothing is removed.
  template <typename F> void each(F&& f) {
    const walk guard(*this);
    for (const auto& element : entities_) {
      if (element) {
        const std::shared_ptr<entity> held = element;
        f(*held);
      }
    }
  }

private:
  class walk {
  public:
    explicit walk(entitymanager& manager) : manager_(manager) { ++manager_.walking_; }
    ~walk() {
      if (--manager_.walking_ == 0 && manager_.holes_) {
        manager_.entities_.remove(nullptr);
        manager_.holes_ = false;
      }
    }
    walk(const walk&) = delete;
    walk& operator=(const walk&) = delete;

  private:
    entitymanager& manager_;
  };

  std::list<std::shared_ptr<entity>> entities_;
  int walking_ = 0;
  bool holes_ = false;
};
