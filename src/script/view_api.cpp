// Camera: the engine's one view of the world, shared between the script and the engine; and the
// Engine members for the logical size and the window while the game runs.
#include "script/view_api.hpp"

#include "engine/engine.hpp"
#include "graphics/camera.hpp"
#include "platform/renderer.hpp"
#include "platform/window.hpp"

#include "script/api.hpp"
#include "script/binding.hpp"
#include "script/conversions.hpp"

#include <SDL.h>
#include <lauxlib.h>
#include <string>

namespace script {
namespace {
// The one list of the camera's fields: instance reads and writes, the check on the class table and
// camera_fields all go through it, so a new entry reaches all four. A getter returns how many
// values it pushed; a setter gets the stack slot of the new value and converts it itself.
constexpr field<camera> field_table[] = {
    {"x",
     [](lua_State* state, camera& c) {
       lua_pushnumber(state, c.x());
       return 1;
     },
     [](lua_State* state, camera& c, int value) { c.set_x(to_double(state, value)); }},
    {"y",
     [](lua_State* state, camera& c) {
       lua_pushnumber(state, c.y());
       return 1;
     },
     [](lua_State* state, camera& c, int value) { c.set_y(to_double(state, value)); }},
    {"zoom",
     [](lua_State* state, camera& c) {
       lua_pushnumber(state, c.zoom());
       return 1;
     },
     [](lua_State* state, camera& c, int value) { c.set_zoom(to_double(state, value)); }},
    {"angle",
     [](lua_State* state, camera& c) {
       lua_pushnumber(state, c.angle());
       return 1;
     },
     [](lua_State* state, camera& c, int value) { c.set_angle(to_double(state, value)); }},
};

// Read rarely, unlike an entity's fields: looked up by their text.
int index(lua_State* state) {
  const std::string_view key = key_of(state);
  // The receiver is checked before the key is looked up. The key serves as the member name for
  // that check, or the metamethod's name when the key is empty.
  camera& self = receiver<camera>(state, key.empty() ? "__index" : key.data(), form::field);
  return get_field<camera, field_table>(state, self, key);
}

int newindex(lua_State* state) {
  const std::string_view key = key_of(state);
  camera& self = receiver<camera>(state, key.empty() ? "__newindex" : key.data(), form::field);
  return set_field<camera, field_table>(state, self, key);
}

// Camera.x read from the class table: a field of the camera, not of the class.
int class_index(lua_State* state) {
  const std::string_view key = key_of(state);
  for (const auto& f : field_table) {
    if (f.name == key) {
      wrong_receiver(state, 1, bound<camera>::name, f.name.data(), form::field);
    }
  }
  // A name outside the field table reads as nil.
  lua_pushnil(state);
  return 1;
}

int set_fixed(lua_State* state) {
  camera& c = receiver<camera>(state, "set_fixed");
  c.set_fixed(to_int(state, 2), to_bool(state, 3));
  return 0;
}

int is_fixed(lua_State* state) {
  const camera& c = receiver<camera>(state, "is_fixed");
  lua_pushboolean(state, c.is_fixed(to_int(state, 2)));
  return 1;
}

// Gives the script two results, x before y, as in local x, y = camera:to_world(10, 20). They are
// pushed as floating-point numbers, so fractions survive, unlike the integers of push_pair.
int push_spot(lua_State* state, spot at) {
  lua_pushnumber(state, at.x);
  lua_pushnumber(state, at.y);
  return 2;
}

int to_world(lua_State* state) {
  const camera& c = receiver<camera>(state, "to_world");
  return push_spot(state, c.to_world(to_double(state, 2), to_double(state, 3)));
}

// The script's name differs from the camera's own: this calls to_view, the counterpart of
// to_world.
int to_window(lua_State* state) {
  const camera& c = receiver<camera>(state, "to_window");
  return push_spot(state, c.to_view(to_double(state, 2), to_double(state, 3)));
}

// The null pair ends the list, as usual for luaL_Reg arrays, so new members go before it.
constexpr luaL_Reg members[] = {{"set_fixed", guarded<set_fixed>},
                                {"is_fixed", guarded<is_fixed>},
                                {"to_world", guarded<to_world>},
                                {"to_window", guarded<to_window>},
                                {nullptr, nullptr}};
// __eq matters because camera_of makes a new Lua object at each call. Without it, Lua would
// compare two such objects by identity and find them different.
constexpr luaL_Reg metamethods[] = {{"__index", guarded<index>},
                                    {"__newindex", guarded<newindex>},
                                    {"__eq", guarded<equal<camera>>},
                                    {nullptr, nullptr}};

// Two integer results in the order of the pair, shared by logical_size and window_size.
int push_pair(lua_State* state, std::pair<int, int> values) {
  lua_pushinteger(state, values.first);
  lua_pushinteger(state, values.second);
  return 2;
}

// The values of Filter: SDL's own scale modes.
constexpr std::pair<const char*, int> filters[] = {{"nearest", SDL_ScaleModeNearest},
                                                   {"linear", SDL_ScaleModeLinear}};
} // namespace

// Pushes a fresh userdata at each call, so a script that keeps the camera in a table as a key
// finds it again only through the same object: table lookup ignores __eq.
int camera_of(lua_State* state) {
  push_new<camera>(state, receiver<engine>(state, "camera").camera());
  return 1;
}

int set_logical_size(lua_State* state) {
  engine& e = receiver<engine>(state, "set_logical_size");
  e.renderer().set_logical_size(to_int(state, 2), to_int(state, 3));
  return 0;
}

int logical_size(lua_State* state) {
  return push_pair(state, receiver<engine>(state, "logical_size").renderer().logical_size());
}

int set_integer_scale(lua_State* state) {
  engine& e = receiver<engine>(state, "set_integer_scale");
  e.renderer().set_integer_scale(to_bool(state, 2));
  return 0;
}

int is_integer_scale(lua_State* state) {
  lua_pushboolean(state, receiver<engine>(state, "is_integer_scale").renderer().integer_scale());
  return 1;
}

// The number is checked before the cast, since a script can pass any integer and not just a member
// of Filter. SDL_ScaleModeBest, for example, is refused although SDL knows it.
int set_filter(lua_State* state) {
  engine& e = receiver<engine>(state, "set_filter");
  const int32_t mode = to_int(state, 2);
  if (mode != SDL_ScaleModeNearest && mode != SDL_ScaleModeLinear) {
    return luaL_error(state, "Engine.set_filter: no such filter: %d", static_cast<int>(mode));
  }
  e.renderer().set_filter(static_cast<SDL_ScaleMode>(mode));
  return 0;
}

// Answers with a Filter value even when the renderer holds no choice of its own. The answer then
// follows SDL's scale quality hint: unset or "nearest" gives SDL_ScaleModeNearest, while "linear"
// or "best" gives SDL_ScaleModeLinear.
int filter(lua_State* state) {
  const auto chosen = receiver<engine>(state, "filter").renderer().filter();
  if (chosen) {
    lua_pushinteger(state, *chosen);
    return 1;
  }
  // SDL's own choice, which its hint may change: "0" or "nearest" is the default.
  const char* hint = SDL_GetHint(SDL_HINT_RENDER_SCALE_QUALITY);
  // SDL_GetHint returns null for a hint that is not set, and a std::string must not be built from
  // null.
  const std::string named = hint == nullptr ? "" : hint;
  const bool nearest = named.empty() || named == "0" || named == "nearest";
  lua_pushinteger(state, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  return 1;
}

int window_size(lua_State* state) {
  return push_pair(state, receiver<engine>(state, "window_size").window().size());
}

int set_window_size(lua_State* state) {
  engine& e = receiver<engine>(state, "set_window_size");
  e.window().set_size(to_int(state, 2), to_int(state, 3));
  return 0;
}

// The name passed to receiver is the script's, set_fullscreen, and not that of the C++ function;
// the title functions below do the same.
int set_window_fullscreen(lua_State* state) {
  engine& e = receiver<engine>(state, "set_fullscreen");
  e.window().set_fullscreen(to_bool(state, 2));
  return 0;
}

int is_fullscreen(lua_State* state) {
  lua_pushboolean(state, receiver<engine>(state, "is_fullscreen").window().is_fullscreen());
  return 1;
}

int set_window_title(lua_State* state) {
  engine& e = receiver<engine>(state, "set_title");
  e.window().set_title(to_string(state, 2));
  return 0;
}

// The local string keeps the characters alive until Lua has made its own copy, and passing the
// length keeps any zero byte inside the title.
int window_title(lua_State* state) {
  const std::string title = receiver<engine>(state, "title").window().title();
  lua_pushlstring(state, title.data(), title.size());
  return 1;
}

// Registers just the Camera class and the Filter enumeration. The Engine functions above stand
// outside the unnamed namespace and in none of the tables here, so adding one to this file does
// not by itself make it visible to scripts.
void register_view(lua_State* state) {
  define_class(state, {"Camera", "camera", members, metamethods, guarded<collect<camera>>,
                       guarded<class_index>});
  define_enumeration(state, "Filter", filters);
}

// Built from the same table that serves reads and writes, so the list cannot drift from what
// scripts can use.
std::vector<std::pair<std::string_view, std::string_view>> camera_fields() {
  return field_names<camera>(field_table);
}

} // namespace script
