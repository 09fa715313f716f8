// Every input event as it happens, typed text and the pointer: beyond the core API.
#include "script/input_api.hpp"

#include "engine/engine.hpp"
#include "platform/failure.hpp"
#include "platform/window.hpp"
#include "script/api.hpp"
#include "script/binding.hpp"
#include "script/conversions.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <lauxlib.h>
#include <string>

namespace script {
namespace {
// The kinds of event an input callback sees, as the Input table names them.
enum class kind : int {
  // Numbering starts at 1 and runs on to 17 for the last entry. A script sees these numbers both
  // in an event's `kind` field and in the Input table, so inserting an entry in the middle shifts
  // every later number for scripts that stored one.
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
  gamepadadded,
  gamepadremoved,
  gamepaddown,
  gamepadup,
  gamepadaxis,
  // The window's new size, in its own coordinates.
  resized,
};

// The registry's table of input callbacks, keyed by the engine's address: the engine outlives
// the interpreter, so the callback lives in the interpreter, and so goes when it closes.
const char callbacks_key = 0;

// Leaves exactly one value on the stack, the table, making it on first use. The table holds its
// callbacks strongly, so a function stays alive here even when the script keeps no other reference
// to it.
void push_callbacks(lua_State* state) {
  if (lua_rawgetp(state, LUA_REGISTRYINDEX, &callbacks_key) != LUA_TTABLE) {
    // lua_rawgetp pushes a value even when nothing is stored, so that value goes before the new
    // table takes its place.
    lua_pop(state, 1);
    lua_newtable(state);
    // lua_rawsetp pops what it stores: the copy goes to the registry and the original stays as the
    // result.
    lua_pushvalue(state, -1);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &callbacks_key);
  }
}

// Pushes the engine's callback, nil for none.
void push_callback(lua_State* state, const engine& e) {
  push_callbacks(state);
  lua_rawgetp(state, -1, &e);
  // Takes the table out from under the callback, so that callers have a single value to pop or
  // call.
  lua_remove(state, -2);
}

// The four overloads expect the table on top and leave it there; with the value pushed, the table
// is at -2. A plain int would be ambiguous between lua_Integer, double and bool, which is why
// callers cast their integers.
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
// Lua copies the string up to its terminating zero, so a buffer inside an SDL event may be passed
// directly.
void set_field(lua_State* state, const char* name, const char* value) {
  lua_pushstring(state, value);
  lua_setfield(state, -2, name);
}

// The event as a new table, or nothing (false) for a kind no callback sees.
bool push_event(lua_State* state, const SDL_Event& event, const gamepads& pads) {
  // Run only once the event is known to have a kind, so that the paths returning false leave the
  // stack as they found it; on_event counts on that. The eight slots fit the largest table, a key
  // event's: `kind` and seven more fields.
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
    // KMOD_SHIFT covers the left and the right key, so either sets the field; the same holds for
    // the three below. Which side was held is not passed on.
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
    // The precise values keep fractions of a notch. With a flipped wheel, 1.5 from SDL becomes
    // -1.5 here, so a script need not know the direction setting.
    set_field(state, "x", sign * event.wheel.preciseX);
    set_field(state, "y", sign * event.wheel.preciseY);
    return true;
  }
  case SDL_MOUSEMOTION:
    begin(kind::mousemotion);
    set_field(state, "x", static_cast<lua_Integer>(event.motion.x));
    set_field(state, "y", static_cast<lua_Integer>(event.motion.y));
    // Motion since the last event, which still changes in relative mode, where the position may
    // not.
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
  // SDL packs all window changes into one event type; the three kinds picked out below become
  // events of their own.
  case SDL_WINDOWEVENT:
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
      begin(kind::focusgained);
      return true;
    }
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
      begin(kind::focuslost);
      return true;
    }
    // Once per change, whoever made it: the player, the system or the script.
    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      begin(kind::resized);
      // For a size change SDL puts the width in data1 and the height in data2.
      set_field(state, "width", static_cast<lua_Integer>(event.window.data1));
      set_field(state, "height", static_cast<lua_Integer>(event.window.data2));
      return true;
    }
    // Other window events, such as moves, end here before any table has been made.
    return false;
  case SDL_QUIT:
    begin(kind::quit);
    return true;
  case SDL_CONTROLLERDEVICEADDED:
    // Its `which` is a device index: the pad is known by its instance id.
    begin(kind::gamepadadded);
    set_field(state, "pad",
              static_cast<lua_Integer>(SDL_JoystickGetDeviceInstanceID(event.cdevice.which)));
    return true;
  case SDL_CONTROLLERDEVICEREMOVED:
    begin(kind::gamepadremoved);
    // Unlike the added event's, this `which` is already the instance id, so it matches the `pad`
    // given when the gamepad was added.
    set_field(state, "pad", static_cast<lua_Integer>(event.cdevice.which));
    return true;
  case SDL_CONTROLLERBUTTONDOWN:
  case SDL_CONTROLLERBUTTONUP:
    begin(event.type == SDL_CONTROLLERBUTTONDOWN ? kind::gamepaddown : kind::gamepadup);
    set_field(state, "pad", static_cast<lua_Integer>(event.cbutton.which));
    // SDL's own button number, the same as in the GamepadButton table, so that scripts can compare
    // the two directly.
    set_field(state, "button", static_cast<lua_Integer>(event.cbutton.button));
    return true;
  case SDL_CONTROLLERAXISMOTION:
    begin(kind::gamepadaxis);
    set_field(state, "pad", static_cast<lua_Integer>(event.caxis.which));
    set_field(state, "axis", static_cast<lua_Integer>(event.caxis.axis));
    // Converted by the engine's gamepads object instead of being cast like the other fields, so
    // the script does not get SDL's raw 16-bit reading.
    set_field(state, "value", pads.axis_value(event.caxis.value));
    return true;
  default:
    return false;
  }
}
// A field of the table at index 1, read raw: a pushed event's table runs no metamethod.
void raw_field(lua_State* state, const char* name) {
  // Index 1 is absolute, so it still means the event table with other values pushed above it. The
  // result is left on top for the caller to pop; an absent field arrives as nil and is left to the
  // converter.
  lua_pushstring(state, name);
  lua_rawget(state, 1);
}
// Converts before popping, since -1 must still be the field. The number and boolean readers below
// work the same way and also leave the stack level.
int32_t int_field(lua_State* state, const char* name) {
  raw_field(state, name);
  const int32_t value = to_int(state, -1);
  lua_pop(state, 1);
  return value;
}
double number_field(lua_State* state, const char* name) {
  raw_field(state, name);
  const double value = to_double(state, -1);
  lua_pop(state, 1);
  return value;
}
bool bool_field(lua_State* state, const char* name) {
  raw_field(state, name);
  const bool value = to_bool(state, -1);
  lua_pop(state, 1);
  return value;
}
// Cut to what the event holds, at a character's start so that no UTF-8 sequence is split.
template <size_t N> void text_field(lua_State* state, const char* name, char (&to)[N]) {
  raw_field(state, name);
  // A copy of its own: once the value is popped, Lua may collect the string it came from.
  const std::string text = to_string(state, -1);
  lua_pop(state, 1);
  // One byte is kept back for the terminating zero. When the text is too long, text[length] is the
  // first byte cut off; if it continues a character (binary 10xxxxxx), the cut moves back to where
  // that character starts. With N = 32 and a two-byte character at bytes 30 and 31 of a longer
  // text, length goes from 31 to 30 and the character is dropped whole. Text that fits skips the
  // loop.
  size_t length = std::min(text.size(), N - 1);
  while (length > 0 && length < text.size() &&
         (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80) {
    --length;
  }
  std::memcpy(to, text.data(), length);
  // In bounds, as length is at most N - 1. Readers of the event find the end of the text by this
  // zero.
  to[length] = '\0';
}

// Only SDL's own values are an SDL_Scancode; any other reads as the unknown key, 0.
SDL_Scancode scancode(int32_t value) {
  // The range is checked before the cast, so -1 or SDL_NUM_SCANCODES itself gives the unknown key
  // instead of an enumerator that does not exist.
  return value >= 0 && value < SDL_NUM_SCANCODES ? static_cast<SDL_Scancode>(value)
                                                 : SDL_SCANCODE_UNKNOWN;
}

// The SDL event a table of the shape on_input hands out stands for, or none for a kind that
// cannot be pushed.
bool to_event(lua_State* state, SDL_Event& event, SDL_Window* window) {
  event = {};
  // Pushed events carry the time and window id that SDL puts on real ones, so that code which
  // looks at either can treat both alike.
  const Uint32 now = SDL_GetTicks();
  const Uint32 id = SDL_GetWindowID(window);
  // The table says only whether a modifier is held, not on which side, so the left key stands for
  // it. Shift with ctrl gives KMOD_LSHIFT | KMOD_LCTRL, and push_event's masks turn that back into
  // the same two flags.
  const auto modifiers = [&]() {
    return static_cast<Uint16>((bool_field(state, "shift") ? KMOD_LSHIFT : 0) |
                               (bool_field(state, "ctrl") ? KMOD_LCTRL : 0) |
                               (bool_field(state, "alt") ? KMOD_LALT : 0) |
                               (bool_field(state, "gui") ? KMOD_LGUI : 0));
  };
  // Any integer may be cast here, because the enum's underlying type is fixed as int; numbers that
  // name no kind reach the default case.
  const auto k = static_cast<kind>(int_field(state, "kind"));
  switch (k) {
  case kind::keydown:
  case kind::keyup: {
    const bool down = k == kind::keydown;
    // The initialisers are positional and must follow the order of SDL_KeyboardEvent; the two
    // zeros after the repeat flag are its padding. The pressed state is set along with the type,
    // so that the two agree.
    event.key = {down ? SDL_KEYDOWN : SDL_KEYUP,
                 now,
                 id,
                 static_cast<Uint8>(down ? SDL_PRESSED : SDL_RELEASED),
                 static_cast<Uint8>(bool_field(state, "is_repeat") ? 1 : 0),
                 0,
                 0,
                 SDL_Keysym{scancode(int_field(state, "scancode")), int_field(state, "key"),
                            modifiers(), 0}};
    return true;
  }
  case kind::mousedown:
  case kind::mouseup: {
    const bool down = k == kind::mousedown;
    // Positional again, in the order of SDL_MouseButtonEvent. The first zero is the mouse's id and
    // the last one padding. Button and clicks are narrowed to the 8 bits SDL has for them.
    event.button = {down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP,
                    now,
                    id,
                    0,
                    static_cast<Uint8>(int_field(state, "button")),
                    static_cast<Uint8>(down ? SDL_PRESSED : SDL_RELEASED),
                    static_cast<Uint8>(int_field(state, "clicks")),
                    0,
                    int_field(state, "x"),
                    int_field(state, "y")};
    return true;
  }
  case kind::mousewheel: {
    event.type = SDL_MOUSEWHEEL;
    event.wheel.timestamp = now;
    event.wheel.windowID = id;
    const double x = number_field(state, "x");
    const double y = number_field(state, "y");
    // SDL's floats; a number beyond them is infinite there, and NaN stays NaN.
    event.wheel.preciseX = static_cast<float>(x);
    event.wheel.preciseY = static_cast<float>(y);
    // The table's signs already have any flip undone, so they are pushed as normal. A flipped 1.0
    // was handed out as -1.0 and, pushed back, reads as -1.0 again; marking it flipped would turn
    // it round a second time.
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return true;
  }
  case kind::mousemotion:
    event.type = SDL_MOUSEMOTION;
    event.motion.timestamp = now;
    event.motion.windowID = id;
    event.motion.x = int_field(state, "x");
    event.motion.y = int_field(state, "y");
    event.motion.xrel = int_field(state, "dx");
    event.motion.yrel = int_field(state, "dy");
    return true;
  case kind::textinput:
    event.type = SDL_TEXTINPUT;
    event.text.timestamp = now;
    event.text.windowID = id;
    text_field(state, "text", event.text.text);
    return true;
  case kind::textediting:
    event.type = SDL_TEXTEDITING;
    event.edit.timestamp = now;
    event.edit.windowID = id;
    text_field(state, "text", event.edit.text);
    // Taken as given, even when the text above was cut to fit.
    event.edit.start = int_field(state, "start");
    event.edit.length = int_field(state, "length");
    return true;
  case kind::focusgained:
  case kind::focuslost:
    event.type = SDL_WINDOWEVENT;
    event.window.timestamp = now;
    event.window.windowID = id;
    // Focus gained and lost share one SDL event type and differ only in this byte, as push_event
    // reads them.
    event.window.event = static_cast<Uint8>(k == kind::focusgained ? SDL_WINDOWEVENT_FOCUS_GAINED
                                                                   : SDL_WINDOWEVENT_FOCUS_LOST);
    return true;
  case kind::quit:
    event.type = SDL_QUIT;
    event.quit.timestamp = now;
    return true;
  // Besides unknown numbers, the gamepad kinds and `resized` end here: a script can receive them
  // but not push them.
  default:
    return false;
  }
}
} // namespace

// Installs itself as the engine's listener and keeps the one it displaced. The engine is given
// this object's address, so the object must stay where it is until it is destroyed.
input_delivery::input_delivery(lua_State* main, engine& e)
    : main_(main), engine_(e), previous_(e.set_listener(this)) {}

input_delivery::~input_delivery() {
  // Puts back the listener found at construction. Deliveries on one engine must therefore end in
  // the reverse order of their making, or a listener that is already gone would be installed
  // again.
  engine_.set_listener(previous_);
}

// Applies the same test as on_event, and asks the registry each time, so the answer follows
// on_input at once. The main thread's stack is left as it was.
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
  // The order matters: with no callback set, no table is built for the event. Both failures leave
  // just one value, the callback or nil, which the single pop removes.
  if (!lua_isfunction(main_, -1) || !push_event(main_, event, engine_.gamepads())) {
    lua_pop(main_, 1);
    return;
  }
  // Takes the function and its table off the stack and discards whatever the callback returns.
  lua_call(main_, 1, 0);
}

int on_input(lua_State* state) {
  const engine& e = receiver<engine>(state, "on_input");
  // A missing argument or nil removes the callback. Only real functions are accepted, so a table
  // with a __call metamethod is refused; on_event would skip it anyway.
  if (!lua_isnoneornil(state, 2) && !lua_isfunction(state, 2)) {
    wrong_argument(state, 2, "Engine", "on_input", "function");
  }
  // Drops extra arguments and fills in a missing one with nil, so that index 2 exists below.
  lua_settop(state, 2);
  push_callbacks(state);
  lua_pushvalue(state, 2);
  // Keyed by the engine, not by the Lua object, so all Engine objects sharing an engine share one
  // callback, and a new one replaces the old. Storing nil deletes the entry.
  lua_rawsetp(state, -2, &e);
  return 0;
}

int start_text_input(lua_State* state) {
  // The result is not needed: SDL's text input is a single switch, not one for each engine. The
  // other functions here that ignore their receiver do so for the same reason.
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
  // SDL_ShowCursor returns the resulting state, 0 or 1, when it succeeds, so only a negative
  // result is a failure.
  if (SDL_ShowCursor(to_bool(state, 2) ? SDL_ENABLE : SDL_DISABLE) < 0) {
    throw failure::error("SDL_ShowCursor", "failed to show or hide the pointer",
                         failure::sdl_text());
  }
  return 0;
}

int is_pointer_visible(lua_State* state) {
  receiver<engine>(state, "is_pointer_visible");
  // SDL_QUERY asks for the current state without changing it.
  lua_pushboolean(state, SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE ? 1 : 0);
  return 1;
}

int set_relative_pointer(lua_State* state) {
  receiver<engine>(state, "set_relative_pointer");
  // Here any result but 0 is a failure; SDL returns -1 where relative mode is not supported.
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
  // The grab belongs to a window, so this one does use its engine. SDL's call returns nothing to
  // check; is_pointer_grabbed asks the window for the state it is in.
  SDL_SetWindowMouseGrab(e.window().handle(), to_bool(state, 2) ? SDL_TRUE : SDL_FALSE);
  return 0;
}

int is_pointer_grabbed(lua_State* state) {
  engine& e = receiver<engine>(state, "is_pointer_grabbed");
  lua_pushboolean(state, SDL_GetWindowMouseGrab(e.window().handle()) == SDL_TRUE ? 1 : 0);
  return 1;
}

int gamepads_list(lua_State* state) {
  // Held by value, so the list cannot change while the table is being filled.
  const auto ids = receiver<engine>(state, "gamepads").gamepads().connected();
  lua_createtable(state, static_cast<int>(ids.size()), 0);
  for (size_t i = 0; i < ids.size(); ++i) {
    lua_pushinteger(state, ids[i]);
    // Lua sequences start at 1: ids 3 and 5 become t[1] = 3 and t[2] = 5. With no gamepad
    // connected the table is empty, not nil.
    lua_rawseti(state, -2, static_cast<lua_Integer>(i + 1));
  }
  return 1;
}

int gamepad_name(lua_State* state) {
  const engine& e = receiver<engine>(state, "gamepad_name");
  const std::string name = e.gamepads().name(to_int(state, 2));
  // Pushed with its length, so the name is not cut at a zero byte.
  lua_pushlstring(state, name.data(), name.size());
  return 1;
}

int is_gamepad_down(lua_State* state) {
  const engine& e = receiver<engine>(state, "is_gamepad_down");
  // The pad's id comes first, then the button, as in the two functions below; gamepad_axis takes
  // an axis in the button's place.
  lua_pushboolean(state, e.gamepads().is_down(to_int(state, 2), to_int(state, 3)) ? 1 : 0);
  return 1;
}

int is_gamepad_pressed(lua_State* state) {
  const engine& e = receiver<engine>(state, "is_gamepad_pressed");
  lua_pushboolean(state, e.gamepads().is_pressed(to_int(state, 2), to_int(state, 3)) ? 1 : 0);
  return 1;
}

int is_gamepad_released(lua_State* state) {
  const engine& e = receiver<engine>(state, "is_gamepad_released");
  lua_pushboolean(state, e.gamepads().is_released(to_int(state, 2), to_int(state, 3)) ? 1 : 0);
  return 1;
}

int gamepad_axis(lua_State* state) {
  const engine& e = receiver<engine>(state, "gamepad_axis");
  lua_pushnumber(state, e.gamepads().axis(to_int(state, 2), to_int(state, 3)));
  return 1;
}

int set_gamepad_deadzone(lua_State* state) {
  engine& e = receiver<engine>(state, "set_gamepad_deadzone");
  // Takes no pad: there is one dead zone for the engine's gamepads object.
  e.gamepads().set_deadzone(to_double(state, 2));
  return 0;
}

int gamepad_deadzone(lua_State* state) {
  lua_pushnumber(state, receiver<engine>(state, "gamepad_deadzone").gamepads().deadzone());
  return 1;
}

int gamepad_rumble(lua_State* state) {
  const engine& e = receiver<engine>(state, "gamepad_rumble");
  // Converted one statement at a time, because C++ does not fix the order in which a call's
  // arguments are evaluated; this way the first unsuitable argument is the one reported. The
  // setters for virtual gamepads do the same.
  const int32_t pad = to_int(state, 2);
  const double low = to_double(state, 3);
  const double high = to_double(state, 4);
  const double seconds = to_double(state, 5);
  // The outcome goes back to the script as a boolean, so a pad that does not rumble need not be an
  // error.
  lua_pushboolean(state, e.gamepads().rumble(pad, low, high, seconds) ? 1 : 0);
  return 1;
}

int push_input(lua_State* state) {
  engine& e = receiver<engine>(state, "push_input");
  if (lua_type(state, 2) != LUA_TTABLE) {
    wrong_argument(state, 2, "Engine", "push_input", "table");
  }
  // Moves the event table from index 2 to index 1, where raw_field reads. This has to come after
  // the check above, which reports the table as argument 2, and before to_event.
  lua_remove(state, 1);
  SDL_Event event;
  if (!to_event(state, event, e.window().handle())) {
    // The table is still at index 1, so the kind can be read again for the message.
    return luaL_error(state, "Engine.push_input: no such kind of event to push: %d",
                      static_cast<int>(int_field(state, "kind")));
  }
  // SDL copies the event into its queue, so the local may go out of scope; the callback is not
  // called from here but when the event is delivered. SDL returns 1 when the event was queued, 0
  // when a filter dropped it and a negative number on failure, and the script gets false for both
  // of the latter.
  lua_pushboolean(state, SDL_PushEvent(&event) == 1 ? 1 : 0);
  return 1;
}

int attach_virtual_gamepad(lua_State* state) {
  engine& e = receiver<engine>(state, "attach_virtual_gamepad");
  // The id returned here is what the other virtual gamepad functions take as their first argument.
  lua_pushinteger(state, e.gamepads().attach_virtual());
  return 1;
}

int set_virtual_gamepad_button(lua_State* state) {
  engine& e = receiver<engine>(state, "set_virtual_gamepad_button");
  const int32_t pad = to_int(state, 2);
  const int button = to_int(state, 3);
  e.gamepads().set_virtual_button(pad, button, to_bool(state, 4));
  return 0;
}

int set_virtual_gamepad_axis(lua_State* state) {
  engine& e = receiver<engine>(state, "set_virtual_gamepad_axis");
  const int32_t pad = to_int(state, 2);
  const int axis = to_int(state, 3);
  e.gamepads().set_virtual_axis(pad, axis, to_double(state, 4));
  return 0;
}

int detach_virtual_gamepad(lua_State* state) {
  engine& e = receiver<engine>(state, "detach_virtual_gamepad");
  lua_pushboolean(state, e.gamepads().detach_virtual(to_int(state, 2)) ? 1 : 0);
  return 1;
}

int virtual_gamepad_rumble(lua_State* state) {
  const engine& e = receiver<engine>(state, "virtual_gamepad_rumble");
  // Gives the script two results, low then high, in the order gamepad_rumble takes them.
  const auto [low, high] = e.gamepads().virtual_rumble(to_int(state, 2));
  lua_pushnumber(state, low);
  lua_pushnumber(state, high);
  return 2;
}

// A new kind needs an entry in this list as well as a case in push_event, and one in to_event if
// scripts may push it. The arrays can be local because define_enumeration copies names and numbers
// into Lua tables.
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
      {"quit", static_cast<int>(kind::quit)},
      {"gamepadadded", static_cast<int>(kind::gamepadadded)},
      {"gamepadremoved", static_cast<int>(kind::gamepadremoved)},
      {"gamepaddown", static_cast<int>(kind::gamepaddown)},
      {"gamepadup", static_cast<int>(kind::gamepadup)},
      {"gamepadaxis", static_cast<int>(kind::gamepadaxis)},
      {"resized", static_cast<int>(kind::resized)}};
  define_enumeration(state, "Input", kinds);
  // Named as SDL's mapping database names them.
  constexpr std::pair<const char*, int> buttons[] = {
      {"a", SDL_CONTROLLER_BUTTON_A},
      {"b", SDL_CONTROLLER_BUTTON_B},
      {"x", SDL_CONTROLLER_BUTTON_X},
      {"y", SDL_CONTROLLER_BUTTON_Y},
      {"back", SDL_CONTROLLER_BUTTON_BACK},
      {"guide", SDL_CONTROLLER_BUTTON_GUIDE},
      {"start", SDL_CONTROLLER_BUTTON_START},
      {"leftstick", SDL_CONTROLLER_BUTTON_LEFTSTICK},
      {"rightstick", SDL_CONTROLLER_BUTTON_RIGHTSTICK},
      {"leftshoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
      {"rightshoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
      {"dpup", SDL_CONTROLLER_BUTTON_DPAD_UP},
      {"dpdown", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
      {"dpleft", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
      {"dpright", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
      {"misc1", SDL_CONTROLLER_BUTTON_MISC1},
      {"paddle1", SDL_CONTROLLER_BUTTON_PADDLE1},
      {"paddle2", SDL_CONTROLLER_BUTTON_PADDLE2},
      {"paddle3", SDL_CONTROLLER_BUTTON_PADDLE3},
      {"paddle4", SDL_CONTROLLER_BUTTON_PADDLE4},
      {"touchpad", SDL_CONTROLLER_BUTTON_TOUCHPAD}};
  // The values are SDL's own, so they match an event's `button` and the numbers passed to
  // is_gamepad_down. They start at 0 for `a`, which counts as true in Lua, so a script cannot use
  // a plain truth test to tell `a` from other buttons.
  define_enumeration(state, "GamepadButton", buttons);
  constexpr std::pair<const char*, int> axes[] = {
      {"leftx", SDL_CONTROLLER_AXIS_LEFTX},
      {"lefty", SDL_CONTROLLER_AXIS_LEFTY},
      {"rightx", SDL_CONTROLLER_AXIS_RIGHTX},
      {"righty", SDL_CONTROLLER_AXIS_RIGHTY},
      {"lefttrigger", SDL_CONTROLLER_AXIS_TRIGGERLEFT},
      {"righttrigger", SDL_CONTROLLER_AXIS_TRIGGERRIGHT}};
  // These too are SDL's numbers, from 0 for `leftx` to 5 for `righttrigger`, and match an event's
  // `axis` and the second argument of gamepad_axis.
  define_enumeration(state, "GamepadAxis", axes);
}

} // namespace script
