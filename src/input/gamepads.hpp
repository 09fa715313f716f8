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
#include <utility>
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

  // Pads the game drives itself (on-screen or keyboard controls, replays, tests), made by SDL's
  // virtual joystick with every button and axis of a game controller: attach gives the id the pad
  // will connect under (its Input.gamepadadded comes in a later frame); throws std::runtime_error
  // where SDL cannot make one, or past max_virtual. What is set reaches the pad as a real pad's
  // input does, in the next frame's events. Unknown ids, buttons and axes are ignored.
  static constexpr size_t max_virtual = 16;
  int32_t attach_virtual();
  void set_virtual_button(int32_t pad, int button, bool down);
  // From -1 to 1 (triggers from 0); NaN reads as 0, the rest is clamped.
  void set_virtual_axis(int32_t pad, int axis, double value);
  // False for an id that is no virtual pad of this engine.
  bool detach_virtual(int32_t pad);
  // What a virtual pad's two motors run at now, each from 0 to 1: the last rumble asked of it, 0
  // once its time is up (SDL stops it). 0 for an id that is no virtual pad of this engine.
  std::pair<double, double> virtual_rumble(int32_t pad) const;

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

  struct joystick_closer {
    void operator()(SDL_Joystick* j) const;
  };
  struct motors {
    Uint16 low = 0;
    Uint16 high = 0;
  };
  // A virtual pad's own handle, through which its inputs are set, and its motors, which SDL
  // writes through the handle's callback until it is closed: closing it detaches the pad.
  struct virtual_pad {
    std::unique_ptr<motors> rumble;
    std::unique_ptr<SDL_Joystick, joystick_closer> joystick;
  };
  const virtual_pad* find_virtual(int32_t id) const;

  bool started_;
  std::vector<pad> pads_;
  std::vector<virtual_pad> virtual_;
  double deadzone_ = 0.15;
};
