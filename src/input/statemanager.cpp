/*
 * Turns key and mouse events into state that can be queried between them. Held keys and buttons
 * last until their release, while presses, releases and wheel movement gather until next_frame
 * forgets them. The two kinds are stored apart, so a key tapped within one frame still reads as
 * pressed although it is no longer held.
 */
#include "input/statemanager.hpp"

#include <algorithm>

namespace {
void note(std::vector<keyevent>& keys, const keyevent& key) {
  // A key tapped twice in a frame is listed once.
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
    keys.push_back(key);
  }
}

bool contains(const std::vector<keyevent>& keys, const keyevent& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The bit of a button, or none for an index outside SDL's 8 bits.
bool test(const std::bitset<256>& bits, mousebutton button) {
  const auto index = static_cast<int32_t>(button);
  return index >= 0 && index < 256 && bits.test(static_cast<size_t>(index));
}
void set(std::bitset<256>& bits, mousebutton button, bool value) {
  const auto index = static_cast<int32_t>(button);
  // Checked first because bitset::set throws std::out_of_range for an index past the end.
  if (index >= 0 && index < 256) {
    bits.set(static_cast<size_t>(index), value);
  }
}
} // namespace

void statemanager::on_keydown(const keyevent& key) {
  // Repeats land here too and change nothing; the press itself is noted in on_keypress.
  keys_[key] = true;
}

void statemanager::on_keyup(const keyevent& key) {
  keys_[key] = false;
  note(released_, key);
}

bool statemanager::is_keydown(const keyevent& key) const {
  // find, because operator[] would insert the key and is not const.
  const auto found = keys_.find(key);
  return found != keys_.end() && found->second;
}

void statemanager::on_keypress(const keyevent& key) {
  note(pressed_, key);
}

void statemanager::on_mousemotion(int32_t x, int32_t y) {
  mouse_ = {x, y};
}

void statemanager::on_mousedown(mousebutton button) {
  set(held_buttons_, button, true);
  set(pressed_buttons_, button, true);
}

void statemanager::on_mouseup(mousebutton button) {
  set(held_buttons_, button, false);
  set(released_buttons_, button, true);
}

void statemanager::on_mousewheel(float x, float y) {
  // Several wheel events can arrive in one frame: 1, 1 and -0.5 leave 1.5.
  wheel_.x += x;
  wheel_.y += y;
}

void statemanager::next_frame() {
  pressed_.clear();
  released_.clear();
  pressed_buttons_.reset();
  released_buttons_.reset();
  wheel_ = {};
}

bool statemanager::is_keypressed(const keyevent& key) const {
  return contains(pressed_, key);
}

bool statemanager::is_keyreleased(const keyevent& key) const {
  return contains(released_, key);
}

bool statemanager::is_mousedown(mousebutton button) const {
  return test(held_buttons_, button);
}

bool statemanager::is_mousepressed(mousebutton button) const {
  return test(pressed_buttons_, button);
}

bool statemanager::is_mousereleased(mousebutton button) const {
  return test(released_buttons_, button);
}
