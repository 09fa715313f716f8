#include "entitymanager.hpp"

void entitymanager::add(std::shared_ptr<entity> e) {
  entities_.push_back(std::move(e));
}

void entitymanager::remove(const std::shared_ptr<entity>& e) {
  // Compared by address: `e` itself may be one of the elements that go.
  const entity* target = e.get();
  if (target == nullptr) {
    return;
  }
  if (walking_ == 0) {
    entities_.remove_if(
        [target](const std::shared_ptr<entity>& element) { return element.get() == target; });
    return;
  }
  for (auto& element : entities_) {
    if (element.get() == target) {
      element.reset();
      holes_ = true;
    }
  }
}
