#include "entitymanager.hpp"

#include <algorithm>

entitymanager::~entitymanager() {
  // Front to back, as a list would.
  for (auto& e : entities_) {
    e.reset();
  }
}

entitymanager::walk::~walk() {
  manager.walks_ = outer;
  kept.reset();
  if (outer == nullptr && manager.holes_) {
    std::erase(manager.entities_, nullptr);
    manager.holes_ = false;
  }
}

void entitymanager::add(std::shared_ptr<entity> e) {
  e->set_listed(true);
  entities_.push_back(std::move(e));
}

void entitymanager::remove(const std::shared_ptr<entity>& e) {
  // Compared by address: `e` itself may be one of the elements that go.
  entity* const target = e.get();
  if (target == nullptr) {
    return;
  }
  std::shared_ptr<entity> last;
  bool found = false;
  for (auto& element : entities_) {
    if (element.get() != target) {
      continue;
    }
    found = true;
    // The outermost call of the entity keeps it: it outlasts the nested ones.
    walk* running = nullptr;
    for (walk* w = walks_; w != nullptr; w = w->outer) {
      if (w->running == target && !w->kept) {
        running = w;
      }
    }
    if (running != nullptr) {
      running->kept = std::move(element);
    } else {
      // Released once the list is consistent again: the entity's destructor may run then.
      last = std::move(element);
    }
    holes_ = true;
  }
  if (!found) {
    return;
  }
  target->set_listed(false);
  if (walks_ == nullptr) {
    std::erase(entities_, nullptr);
    holes_ = false;
  }
}
