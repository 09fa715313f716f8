/*
 * Turns a cache miss into a pixmap built with the pool's shared renderer.
 */
#include "pixmappool.hpp"

pixmappool::pixmappool(std::shared_ptr<renderer> renderer) : renderer_(std::move(renderer)) {}

std::shared_ptr<pixmap> pixmappool::get(const std::string& filename) {
  return cache_.get(filename, [&] { return std::make_shared<pixmap>(renderer_, filename); });
}
