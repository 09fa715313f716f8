// pool: the cache of one kind of asset by file name, each made from the shared device it needs
// (the renderer for pixmaps, the audio device for sounds) on its first request and kept for the
// pool's life. The pixmap pool and the sound manager are its two kinds.
#pragma once

#include "resources/cache.hpp"

#include <memory>
#include <string>
#include <utility>

template <typename Asset, typename Device> class pool {
public:
  pool(std::string owner, std::shared_ptr<Device> device)
      : device_(std::move(device)), cache_(std::move(owner)) {}

  // Throws std::runtime_error when the file cannot be read or decoded; nothing is cached then.
  std::shared_ptr<Asset> get(const std::string& filename) {
    return cache_.get(filename, [&] { return std::make_shared<Asset>(device_, filename); });
  }

private:
  std::shared_ptr<Device> device_;
  cache<Asset> cache_;
};
