#include "resources/resourcemanager.hpp"

resourcemanager::resourcemanager(std::shared_ptr<renderer> renderer,
                                 std::shared_ptr<audiodevice> device)
    : pixmappool_(std::move(renderer)), soundmanager_(device), mixer_(std::move(device)) {}

void resourcemanager::prefetch(const std::vector<std::string>& filenames) {
  queue_.insert(queue_.end(), filenames.begin(), filenames.end());
}

void resourcemanager::update() {
  if (queue_.empty()) {
    return;
  }
  const std::string name = std::move(queue_.front());
  queue_.pop_front();
  if (name.find(".avif") != std::string::npos) {
    pixmappool_.get(name);
  }
  if (name.find(".ogg") != std::string::npos) {
    soundmanager_.get(name);
  }
}
