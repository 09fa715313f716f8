// fontpool: the fonts in use by file name and size, so that entities showing text in the same
// font share one. It keeps only the few used last: a game that goes through many sizes or files
// holds no more than `capacity` of them besides those its entities still show.
#pragma once

#include "resources/font.hpp"

#include <list>
#include <memory>
#include <string>

class fontpool {
public:
  static constexpr size_t capacity = 8;

  // The font `filename` (empty for the default) at `pixels`, opened on a miss. Throws
  // std::runtime_error; nothing is kept then.
  std::shared_ptr<font> get(const std::string& filename, int pixels);

private:
  // The last used first.
  std::list<std::shared_ptr<font>> fonts_;
};
