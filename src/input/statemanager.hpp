// statemanager: the record of which keys are held, fed by key events. Entries are never removed.
#pragma once

#include "input/eventreceiver.hpp"

#include <map>

class statemanager : public eventreceiver {
public:
  void on_keydown(const keyevent& key) override;
  void on_keyup(const keyevent& key) override;
  // False for a key never seen; never adds an entry.
  bool is_keydown(const keyevent& key) const;

private:
  std::map<keyevent, bool> keys_;
};
