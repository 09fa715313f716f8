// fontpool: the fonts in use by file name and size, so that entities showing text in the same
// font at the same size share one, and every size of one file shares its bytes. Besides the fonts
// its entities still show, it keeps only the `capacity` used last.
#pragma once

#include "graphics/font.hpp"

#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>

class fontpool {
public:
  static constexpr size_t capacity = 8;

  // The font `filename` (empty for the default) at `pixels`: the one open if any, else opened
  // over the file's bytes, read only when no open font holds them. Throws std::runtime_error;
  // nothing is kept then.
  std::shared_ptr<font> get(const std::string& filename, int pixels);

private:
  font::bytes bytes_of(const std::string& filename);

  // Every font and file in use, held by whoever shows them.
  std::map<std::pair<std::string, int>, std::weak_ptr<font>> open_;
  std::map<std::string, std::weak_ptr<const std::vector<uint8_t>>> files_;
  // The last used first.
  std::list<std::shared_ptr<font>> recent_;
};
