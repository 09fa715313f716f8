/*
 * Hands out cached assets for playing and drawing, and spreads loading over many calls. Names go
 * from prefetch into queue_, and an update takes at most one of them, so a long list is not loaded
 * in one go. The pixmap and sound pools keep what update loads, which is why it drops the results:
 * a later request for the same name finds the asset ready.
 */
#include "resources/resourcemanager.hpp"

#include "graphics/pngimage.hpp"
#include "resources/fontpool.hpp"
#include "resources/pixmappool.hpp"
#include "resources/soundmanager.hpp"

// Members are initialised in the order the class declares them, so the pools copy the two pointers
// before mixer_ and renderer_ move them away.
resourcemanager::resourcemanager(std::shared_ptr<renderer> renderer,
                                 std::shared_ptr<audiodevice> device)
    : pixmappool_(std::make_unique<::pixmappool>(renderer)),
      soundmanager_(std::make_unique<::soundmanager>(device)), mixer_(std::move(device)),
      renderer_(std::move(renderer)), fontpool_(std::make_unique<::fontpool>()) {}

// Defined here, where the pool classes are complete, as unique_ptr needs to delete them.
resourcemanager::~resourcemanager() = default;

void resourcemanager::play_sound(const std::string& filename) {
  const std::shared_ptr<soundfx> sound = soundmanager_->get(filename);
  sound->play();
  mixer_.played(sound);
}

void resourcemanager::mix_sound(const std::string& filename, double volume) {
  mixer_.mix(soundmanager_->get(filename), volume);
}

std::shared_ptr<::font> resourcemanager::font(const std::string& filename, int pixels) {
  return fontpool_->get(filename, pixels);
}

text::target resourcemanager::texts() const {
  // No more pixels than the largest image.
  return {renderer_, texture::side_limit(*renderer_), texture::max_pixels, text_budget_};
}

std::shared_ptr<const texture> resourcemanager::blank() {
  if (!blank_) {
    blank_ = texture::blank(renderer_);
  }
  return blank_;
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
  if (name.find(".avif") != std::string::npos || pngimage::named(name)) {
    pixmappool_->get(name);
  }
  if (name.find(".ogg") != std::string::npos) {
    soundmanager_->get(name);
  }
}
