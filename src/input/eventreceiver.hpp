// eventreceiver: what the event manager delivers platform events to. Every handler does nothing
// by default, so a receiver overrides only what it needs.
#pragma once

#include "input/keyevent.hpp"
#include "input/mousebutton.hpp"

#include <cstdint>

class eventreceiver {
public:
  virtual ~eventreceiver() = default;
  virtual void on_quit() {}
  virtual void on_keydown(const keyevent&) {}
  virtual void on_keyup(const keyevent&) {}
  // A key-down that is not a repeat, right after its on_keydown.
  virtual void on_keypress(const keyevent&) {}
  // The pointer's position in window pixels.
  virtual void on_mousemotion(int32_t, int32_t) {}
  virtual void on_mousedown(mousebutton) {}
  virtual void on_mouseup(mousebutton) {}
  // Right and away from the user are positive, in notches (fractions from precise devices).
  virtual void on_mousewheel(float, float) {}
};
