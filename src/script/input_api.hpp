// input_api: the engine's members for every input event as it happens, typed text, the
// pointer and gamepads, registered with the other Engine members (engine_api.cpp).
#pragma once

#include "engine/engine.hpp"
#include "input/eventlistener.hpp"

#include <SDL.h>
#include <lua.h>

namespace script {

int on_input(lua_State* state);
int start_text_input(lua_State* state);
int stop_text_input(lua_State* state);
int is_text_input(lua_State* state);
int set_pointer_visible(lua_State* state);
int is_pointer_visible(lua_State* state);
int set_relative_pointer(lua_State* state);
int is_relative_pointer(lua_State* state);
int set_pointer_grab(lua_State* state);
int is_pointer_grabbed(lua_State* state);
int gamepads_list(lua_State* state);
int gamepad_name(lua_State* state);
int is_gamepad_down(lua_State* state);
int is_gamepad_pressed(lua_State* state);
int is_gamepad_released(lua_State* state);
int gamepad_axis(lua_State* state);
int set_gamepad_deadzone(lua_State* state);
int gamepad_deadzone(lua_State* state);
int gamepad_rumble(lua_State* state);
int push_input(lua_State* state);
int attach_virtual_gamepad(lua_State* state);
int set_virtual_gamepad_button(lua_State* state);
int set_virtual_gamepad_axis(lua_State* state);
int detach_virtual_gamepad(lua_State* state);
int virtual_gamepad_rumble(lua_State* state);

// Delivers each event to the engine's input callback (set by on_input) while it lives, which is
// one Engine:run: the engine outlives the interpreter, so it never keeps this past the run.
class input_delivery final : public eventlistener {
public:
  input_delivery(lua_State* main, engine& e);
  ~input_delivery() override;
  input_delivery(const input_delivery&) = delete;
  input_delivery& operator=(const input_delivery&) = delete;

  bool listening() const override;
  void on_event(const SDL_Event& event) override;

private:
  lua_State* main_;
  engine& engine_;
  eventlistener* previous_;
};

} // namespace script
