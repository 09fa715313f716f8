/*
 * Gives the cache a factory that builds a soundfx from the device and file name.
 */
#include "soundmanager.hpp"

soundmanager::soundmanager(std::shared_ptr<audiodevice> device) : device_(std::move(device)) {}

std::shared_ptr<soundfx> soundmanager::get(const std::string& filename) {
  return cache_.get(filename, [&] { return std::make_shared<soundfx>(device_, filename); });
}
