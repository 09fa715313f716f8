#include "resources/resourcemanager.hpp"

resourcemanager::resourcemanager(std::shared_ptr<renderer> renderer,
                                 std::shared_ptr<audiodevice> device)
    : pixmappool_(renderer), soundmanager_(device), mixer_(std::move(device)),
      renderer_(std::move(renderer)) {}

::size resourcemanager::texture_limit() const {
  return texture::side_limit(*renderer_);
}

text::target resourcemanager::texts() const {
  // No more pixels than the largest image.
  return {renderer_, texture_limit(), pixmap::max_pixels, text_budget_};
}

const texture& resourcemanager::blank() {
  if (!blank_) {
    blank_ = texture::blank(renderer_);
  }
  return *blank_;
}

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
