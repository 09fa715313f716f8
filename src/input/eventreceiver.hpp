// eventreceiver: what the event manager delivers platform events to. Every handler does nothing
// by default, so a receiver overrides only what it needs.
#pragma once

#include "input/keyevent.hpp"

class eventreceiver {
public:
  virtual ~eventreceiver() = default;
  virtual void on_quit() {}
  virtual void on_keydown(const keyevent&) {}
  virtual void on_keyup(const keyevent&) {}
};
