#include "input/statemanager.hpp"

void statemanager::on_keydown(const keyevent& key) {
  keys_[key] = true;
}

void statemanager::on_keyup(const keyevent& key) {
  keys_[key] = false;
}

bool statemanager::is_keydown(const keyevent& key) const {
  const auto found = keys_.find(key);
  return found != keys_.end() && found->second;
}
