/*
 * Finds a living font by name and size, or opens one over bytes shared between sizes. The maps
 * hold weak pointers, so only callers and recent_ keep a font open.
 */
#include "resources/fontpool.hpp"

#include <algorithm>

namespace {
// Forgets what nobody holds any more, so that the maps stay as large as what is in use.
template <typename Map> void prune(Map& map) {
  std::erase_if(map, [](const auto& entry) { return entry.second.expired(); });
}
} // namespace

font::bytes fontpool::bytes_of(const std::string& filename) {
  if (auto it = files_.find(filename); it != files_.end()) {
    if (font::bytes held = it->second.lock()) {
      return held;
    }
  }
  font::bytes read = font::read(filename);
  prune(files_);
  files_[filename] = read;
  return read;
}

std::shared_ptr<font> fontpool::get(const std::string& filename, int pixels) {
  std::shared_ptr<font> found;
  if (auto it = open_.find({filename, pixels}); it != open_.end()) {
    // Null when the font has closed since; its stale entry is then replaced below.
    found = it->second.lock();
  }
  if (!found) {
    // Opened before open_ and recent_ change, so a throw leaves both as they were.
    found = std::make_shared<font>(filename, bytes_of(filename), pixels);
    prune(open_);
    open_[{filename, pixels}] = found;
  }
  if (auto it = std::find(recent_.begin(), recent_.end(), found); it != recent_.end()) {
    recent_.splice(recent_.begin(), recent_, it);
  } else {
    recent_.push_front(found);
    // A ninth font drops the one used longest ago, which stays open while a caller holds it.
    if (recent_.size() > capacity) {
      recent_.pop_back();
    }
  }
  return found;
}
