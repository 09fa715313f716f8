// pixmappool: the cache of pixmaps by file name. Each file is decoded on its first request and
// kept for the pool's life.
#pragma once

#include "cache.hpp"
#include "pixmap.hpp"
#include "renderer.hpp"

#include <memory>
#include <string>

class pixmappool {
public:
  explicit pixmappool(std::shared_ptr<renderer> renderer);

  // Throws std::runtime_error when the file cannot be read or decoded; nothing is cached then.
  std::shared_ptr<pixmap> get(const std::string& filename);

private:
  std::shared_ptr<renderer> renderer_;
  cache<pixmap> cache_{"pixmappool"};
};
