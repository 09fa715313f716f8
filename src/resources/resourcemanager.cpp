#include "resources/resourcemanager.hpp"

resourcemanager::resourcemanager(std::shared_ptr<renderer> renderer,
                                 std::shared_ptr<audiodevice> device)
    : pixmappool_(renderer), soundmanager_(device), mixer_(std::move(device)),
      renderer_(std::move(renderer)) {}

::size resourcemanager::texture_limit() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(*renderer_, &info) != 0 || info.max_texture_width <= 0 ||
      info.max_texture_height <= 0) {
    // A renderer that does not say is held to what any GL renderer takes.
    return {4096, 4096};
  }
  return {info.max_texture_width, info.max_texture_height};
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
