// The enumerations Flip, KeyEvent, Key and MouseButton: read-only tables of named integers. The
// values live in a hidden table behind the global one, so raw access to the global table sees
// nothing.
#include "input/keyevent.hpp"
#include "input/mousebutton.hpp"
#include "platform/fixedtext.hpp"
#include "script/api.hpp"
#include "script/keynames.hpp"

#include <SDL.h>
#include <lauxlib.h>
#include <span>
#include <utility>

namespace script {
namespace {
int no_assignment(lua_State* state) {
  return luaL_error(state, fixedtext::enumeration_readonly);
}

// The iterator pairs() gets: the hidden table's entries (upvalue 1), whatever table it is given.
int next_entry(lua_State* state) {
  luaL_checktype(state, lua_upvalueindex(1), LUA_TTABLE);
  lua_settop(state, 2);
  return lua_next(state, lua_upvalueindex(1)) != 0 ? 2 : (lua_pushnil(state), 1);
}

// Upvalue 1: the hidden table.
int entries(lua_State* state) {
  lua_pushvalue(state, lua_upvalueindex(1));
  lua_pushcclosure(state, next_entry, 1);
  lua_pushvalue(state, 1);
  lua_pushnil(state);
  return 3;
}

} // namespace

void define_enumeration(lua_State* state, const char* name,
                        std::span<const std::pair<const char*, int>> values) {
  lua_newtable(state);
  lua_newtable(state);
  for (const auto& [key, value] : values) {
    lua_pushinteger(state, value);
    lua_setfield(state, -2, key);
  }
  lua_newtable(state);
  lua_pushvalue(state, -2);
  lua_setfield(state, -2, "__index");
  lua_pushvalue(state, -2);
  lua_pushcclosure(state, entries, 1);
  lua_setfield(state, -2, "__pairs");
  lua_pushcfunction(state, no_assignment);
  lua_setfield(state, -2, "__newindex");
  lua_pushboolean(state, 0);
  lua_setfield(state, -2, "__metatable");
  lua_setmetatable(state, -3);
  lua_pop(state, 1);
  lua_setglobal(state, name);
}
void register_enumerations(lua_State* state) {
  constexpr std::pair<const char*, int> flips[] = {
      {"none", SDL_FLIP_NONE},
      {"horizontal", SDL_FLIP_HORIZONTAL},
      {"vertical", SDL_FLIP_VERTICAL},
      {"both", SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL}};
  define_enumeration(state, "Flip", flips);
  constexpr std::pair<const char*, int> keyevents[] = {
      {"w", static_cast<int>(keyevent::w)},
      {"a", static_cast<int>(keyevent::a)},
      {"s", static_cast<int>(keyevent::s)},
      {"d", static_cast<int>(keyevent::d)},
      {"space", static_cast<int>(keyevent::space)}};
  define_enumeration(state, "KeyEvent", keyevents);
}

void register_input_enumerations(lua_State* state) {
  define_enumeration(state, "Key", key_names);
  constexpr std::pair<const char*, int> buttons[] = {
      {"left", static_cast<int>(mousebutton::left)},
      {"middle", static_cast<int>(mousebutton::middle)},
      {"right", static_cast<int>(mousebutton::right)},
      {"x1", static_cast<int>(mousebutton::x1)},
      {"x2", static_cast<int>(mousebutton::x2)}};
  define_enumeration(state, "MouseButton", buttons);
}

} // namespace script
