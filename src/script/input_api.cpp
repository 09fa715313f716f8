// Every input event as it happens, typed text and the pointer: beyond the core API.
#include "script/input_api.hpp"

#include "platform/failure.hpp"
#include "script/api.hpp"
#include "script/binding.hpp"
#include "script/conversions.hpp"

#include <lauxlib.h>

namespace script {
namespace {
// The kinds of event an input callback sees, as the Input table names them.
enum class kind : int {
  keydown = 1,
  keyup,
  mousedown,
  mouseup,
  mousewheel,
  mousemotion,
  textinput,
  textediting,
  focusgained,
  focuslost,
  quit,
};

// The registry's table of input callbacks, keyed by the engine's address: the engine outlives
// the interpreter, so the callback lives in the interpreter, and so goes when it closes.
const char callbacks_key = 0;

void push_callbacks(lua_State* state) {
  if (lua_rawgetp(state, LUA_REGISTRYINDEX, &callbacks_key) != LUA_TTABLE) {
    lua_pop(state, 1);
    lua_newtable(state);
    lua_pushvalue(state, -1);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &callbacks_key);
  }
}

// Pushes the engine's callback, nil for none.
void push_callback(lua_State* state, const engine& e) {
  push_callbacks(state);
  lua_rawgetp(state, -1, &e);
  lua_remove(state, -2);
}

void set_field(lua_State* state, const char* name, lua_Integer value) {
  lua_pushinteger(state, value);
  lua_setfield(state, -2, name);
}
void set_field(lua_State* state, const char* name, double value) {
  lua_pushnumber(state, value);
  lua_setfield(state, -2, name);
}
void set_field(lua_State* state, const char* name, bool value) {
  lua_pushboolean(state, value ? 1 : 0);
  lua_setfield(state, -2, name);
}
void set_field(lua_State* state, const char* name, const char* value) {
  lua_pushstring(state, value);
  lua_setfield(state, -2, name);
}

// The event as a new table, or nothing (false) for a kind no callback sees.
bool push_event(lua_State* state, const SDL_Event& event) {
  const auto begin = [state](kind k) {
    lua_createtable(state, 0, 8);
    set_field(state, "kind", static_cast<lua_Integer>(k));
  };
  switch (event.type) {
  case SDL_KEYDOWN:
  case SDL_KEYUP: {
    begin(event.type == SDL_KEYDOWN ? kind::keydown : kind::keyup);
    const SDL_Keysym& sym = event.key.keysym;
    set_field(state, "key", static_cast<lua_Integer>(sym.sym));
    set_field(state, "scancode", static_cast<lua_Integer>(sym.scancode));
    set_field(state, "is_repeat", event.key.repeat != 0);
    set_field(state, "shift", (sym.mod & KMOD_SHIFT) != 0);
    set_field(state, "ctrl", (sym.mod & KMOD_CTRL) != 0);
    set_field(state, "alt", (sym.mod & KMOD_ALT) != 0);
    set_field(state, "gui", (sym.mod & KMOD_GUI) != 0);
    return true;
  }
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP:
    begin(event.type == SDL_MOUSEBUTTONDOWN ? kind::mousedown : kind::mouseup);
    set_field(state, "button", static_cast<lua_Integer>(event.button.button));
    set_field(state, "x", static_cast<lua_Integer>(event.button.x));
    set_field(state, "y", static_cast<lua_Integer>(event.button.y));
    set_field(state, "clicks", static_cast<lua_Integer>(event.button.clicks));
    return true;
  case SDL_MOUSEWHEEL: {
    // Signed as Engine:mouse_wheel's: a flipped wheel is undone.
    const double sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
    begin(kind::mousewheel);
    set_field(state, "x", sign * event.wheel.preciseX);
    set_field(state, "y", sign * event.wheel.preciseY);
    return true;
  }
  case SDL_MOUSEMOTION:
    begin(kind::mousemotion);
    set_field(state, "x", static_cast<lua_Integer>(event.motion.x));
    set_field(state, "y", static_cast<lua_Integer>(event.motion.y));
    set_field(state, "dx", static_cast<lua_Integer>(event.motion.xrel));
    set_field(state, "dy", static_cast<lua_Integer>(event.motion.yrel));
    return true;
  case SDL_TEXTINPUT:
    begin(kind::textinput);
    set_field(state, "text", event.text.text);
    return true;
  case SDL_TEXTEDITING:
    begin(kind::textediting);
    set_field(state, "text", event.edit.text);
    set_field(state, "start", static_cast<lua_Integer>(event.edit.start));
    set_field(state, "length", static_cast<lua_Integer>(event.edit.length));
    return true;
  case SDL_WINDOWEVENT:
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
      begin(kind::focusgained);
      return true;
    }
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
      begin(kind::focuslost);
      return true;
    }
    return false;
  case SDL_QUIT:
    begin(kind::quit);
    return true;
  default:
    return false;
  }
}
} // namespace

input_delivery::input_delivery(lua_State* main, engine& e)
    : main_(main), engine_(e), previous_(e.set_listener(this)) {}

input_delivery::~input_delivery() {
  engine_.set_listener(previous_);
}

bool input_delivery::listening() const {
  push_callback(main_, engine_);
  const bool set = lua_isfunction(main_, -1);
  lua_pop(main_, 1);
  return set;
}

// Not protected: an error travels out of the engine's run to the script, as an update
// callback's does. The callback is looked up for every event, so one that replaces itself
// takes effect from the next event.
void input_delivery::on_event(const SDL_Event& event) {
  push_callback(main_, engine_);
  if (!lua_isfunction(main_, -1) || !push_event(main_, event)) {
    lua_pop(main_, 1);
    return;
  }
  lua_call(main_, 1, 0);
}

int on_input(lua_State* state) {
  const engine& e = receiver<engine>(state, "on_input");
  if (!lua_isnoneornil(state, 2) && !lua_isfunction(state, 2)) {
    wrong_argument(state, 2, "Engine", "on_input", "function");
  }
  lua_settop(state, 2);
  push_callbacks(state);
  lua_pushvalue(state, 2);
  lua_rawsetp(state, -2, &e);
  return 0;
}

int start_text_input(lua_State* state) {
  receiver<engine>(state, "start_text_input");
  SDL_StartTextInput();
  return 0;
}

int stop_text_input(lua_State* state) {
  receiver<engine>(state, "stop_text_input");
  SDL_StopTextInput();
  return 0;
}

int is_text_input(lua_State* state) {
  receiver<engine>(state, "is_text_input");
  lua_pushboolean(state, SDL_IsTextInputActive() == SDL_TRUE ? 1 : 0);
  return 1;
}

int set_pointer_visible(lua_State* state) {
  receiver<engine>(state, "set_pointer_visible");
  if (SDL_ShowCursor(to_bool(state, 2) ? SDL_ENABLE : SDL_DISABLE) < 0) {
    throw failure::error("SDL_ShowCursor", "failed to show or hide the pointer",
                         failure::sdl_text());
  }
  return 0;
}

int is_pointer_visible(lua_State* state) {
  receiver<engine>(state, "is_pointer_visible");
  lua_pushboolean(state, SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE ? 1 : 0);
  return 1;
}

int set_relative_pointer(lua_State* state) {
  receiver<engine>(state, "set_relative_pointer");
  if (SDL_SetRelativeMouseMode(to_bool(state, 2) ? SDL_TRUE : SDL_FALSE) != 0) {
    throw failure::error("SDL_SetRelativeMouseMode", "failed to set relative pointer motion",
                         failure::sdl_text());
  }
  return 0;
}

int is_relative_pointer(lua_State* state) {
  receiver<engine>(state, "is_relative_pointer");
  lua_pushboolean(state, SDL_GetRelativeMouseMode() == SDL_TRUE ? 1 : 0);
  return 1;
}

int set_pointer_grab(lua_State* state) {
  engine& e = receiver<engine>(state, "set_pointer_grab");
  SDL_SetWindowMouseGrab(e.window().handle(), to_bool(state, 2) ? SDL_TRUE : SDL_FALSE);
  return 0;
}

int is_pointer_grabbed(lua_State* state) {
  engine& e = receiver<engine>(state, "is_pointer_grabbed");
  lua_pushboolean(state, SDL_GetWindowMouseGrab(e.window().handle()) == SDL_TRUE ? 1 : 0);
  return 1;
}

void register_input_events(lua_State* state) {
  constexpr std::pair<const char*, int> kinds[] = {
      {"keydown", static_cast<int>(kind::keydown)},
      {"keyup", static_cast<int>(kind::keyup)},
      {"mousedown", static_cast<int>(kind::mousedown)},
      {"mouseup", static_cast<int>(kind::mouseup)},
      {"mousewheel", static_cast<int>(kind::mousewheel)},
      {"mousemotion", static_cast<int>(kind::mousemotion)},
      {"textinput", static_cast<int>(kind::textinput)},
      {"textediting", static_cast<int>(kind::textediting)},
      {"focusgained", static_cast<int>(kind::focusgained)},
      {"focuslost", static_cast<int>(kind::focuslost)},
      {"quit", static_cast<int>(kind::quit)}};
  define_enumeration(state, "Input", kinds);
}

} // namespace script
