// soundmanager: the cache of decoded sounds by file name; each file is decoded on its first
// request and kept for the manager's life.
#pragma once

#include "audiodevice.hpp"
#include "cache.hpp"
#include "soundfx.hpp"

#include <memory>
#include <string>

class soundmanager {
public:
  explicit soundmanager(std::shared_ptr<audiodevice> device);

  // Throws std::runtime_error when the file cannot be opened or decoded; nothing is cached then.
  std::shared_ptr<soundfx> get(const std::string& filename);

private:
  std::shared_ptr<audiodevice> device_;
  cache<soundfx> cache_{"soundmanager"};
};
