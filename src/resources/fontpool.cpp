/*
 * Keeps the list ordered by last use: a hit moves to the front, and a ninth font drops the one at
 * the back.
 */
#include "resources/fontpool.hpp"

std::shared_ptr<font> fontpool::get(const std::string& filename, int pixels) {
  for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
    if ((*it)->pixels() == pixels && (*it)->filename() == filename) {
      fonts_.splice(fonts_.begin(), fonts_, it);
      return fonts_.front();
    }
  }
  auto made = std::make_shared<font>(filename, pixels);
  fonts_.push_front(made);
  if (fonts_.size() > capacity) {
    fonts_.pop_back();
  }
  return made;
}
