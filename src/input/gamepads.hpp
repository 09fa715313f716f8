// gamepads: the game controllers connected, through SDL's game controller API and its mapping
// database, so that buttons and axes have the same names on every pad. Pads are known by SDL's
// instance id, which stays the same while a pad is connected and is never reused.
#pragma once

#include "platform/noncopyable.hpp"

#include <SDL.h>
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class gamepads : private noncopyable {
public:
  // Starts SDL's game controller subsystem, if it can; the pads already connected arrive as
  // events.
  gamepads();
  ~gamepads();

  // Forgets the presses and releases seen so far.
  void next_frame();
  // Opens added pads, closes removed ones and records presses; other events are ignored.
  void handle(const SDL_Event& event);

  // The connected pads' ids, in the order they connected.
  std::vector<int32_t> connected() const;
  // A pad not connected has no name (""), no button down and every axis at 0.
  std::string name(int32_t pad) const;
  bool is_down(int32_t pad, int button) const;
  bool is_pressed(int32_t pad, int button) const;
  bool is_released(int32_t pad, int button) const;
  // From -1 to 1 for sticks, 0 to 1 for triggers, 0 inside the dead zone and rescaled past it.
  double axis(int32_t pad, int axis) const;
  double axis_value(int16_t raw) const;
  // From 0 to just below 1 (the part of each axis's travel that reads 0); else
  // "[Engine.set_gamepad_deadzone] dead zone out of range: <value>, expected a number from 0 to
  // below 1".
  void set_deadzone(double deadzone);
  double deadzone() const { return deadzone_; }
  // Strengths from 0 to 1 for the low and high frequency motors; false where the pad cannot.
  bool rumble(int32_t pad, double low, double high, double seconds) const;

private:
  struct closer {
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
  };
  struct pad {
    int32_t id;
    std::unique_ptr<SDL_GameController, closer> controller;
    std::bitset<SDL_CONTROLLER_BUTTON_MAX> pressed;
    std::bitset<SDL_CONTROLLER_BUTTON_MAX> released;
  };
  const pad* find(int32_t id) const;
  pad* find(int32_t id);

  bool started_;
  std::vector<pad> pads_;
  double deadzone_ = 0.15;
};
