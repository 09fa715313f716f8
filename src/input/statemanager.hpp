// statemanager: the record of which keys are held, fed by key events. Entries are never removed.
// Beside it, what happened since the last call of next_frame: the keys and mouse buttons that
// went down and up, and the wheel's movement; and the mouse's position and held buttons.
#pragma once

#include "input/eventreceiver.hpp"

#include <bitset>
#include <cstdint>
#include <map>
#include <vector>

class statemanager : public eventreceiver {
public:
  void on_keydown(const keyevent& key) override;
  void on_keyup(const keyevent& key) override;
  // False for a key never seen; never adds an entry.
  bool is_keydown(const keyevent& key) const;

  void on_keypress(const keyevent& key) override;
  void on_mousemotion(int32_t x, int32_t y) override;
  void on_mousedown(mousebutton button) override;
  void on_mouseup(mousebutton button) override;
  void on_mousewheel(float x, float y) override;

  // Forgets the presses, releases and wheel movement seen so far; the held keys and buttons and
  // the position stay.
  void next_frame();
  // Whether the key went down (a repeat does not count), or up, since next_frame; both can be
  // true for one tap.
  bool is_keypressed(const keyevent& key) const;
  bool is_keyreleased(const keyevent& key) const;
  // The same for mouse buttons; false for every index SDL cannot report.
  bool is_mousedown(mousebutton button) const;
  bool is_mousepressed(mousebutton button) const;
  bool is_mousereleased(mousebutton button) const;

  struct position {
    int32_t x = 0;
    int32_t y = 0;
  };
  // The latest position reported, 0, 0 before the first.
  position mouse_position() const { return mouse_; }
  struct movement {
    float x = 0;
    float y = 0;
  };
  // The wheel's movement since next_frame, summed.
  movement mouse_wheel() const { return wheel_; }

private:
  std::map<keyevent, bool> keys_;
  // Few keys change in a frame; kept without duplicates, their storage reused frame after frame.
  std::vector<keyevent> pressed_;
  std::vector<keyevent> released_;
  // By SDL's 8-bit button index.
  using buttons = std::bitset<256>;
  buttons held_buttons_;
  buttons pressed_buttons_;
  buttons released_buttons_;
  position mouse_;
  movement wheel_;
};
