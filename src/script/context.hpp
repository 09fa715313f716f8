// context: what the script API keeps for one interpreter, where no script reaches it.
#pragma once

#include <array>
#include <lua.h>
#include <tuple>

class point;
class entity;

namespace script {

// The addresses of the strings that name a class's fields, in the order of its field table. Lua
// keeps one string per short text, so a key found here is that name, known without reading it.
template <typename T> struct interned { std::array<const void*, 16> at{}; };

// What the API keeps for one interpreter, where no script reaches it. register_api stores its
// address in the interpreter's extra space, which every coroutine made later copies; its owner
// keeps it until the interpreter is closed.
struct context {
  // The main thread, which update callbacks run on.
  lua_State* main = nullptr;
  // Per class with fields. The registry holds the strings: should a script free them through
  // the debug library, a key may be taken for another field of the same object, never more.
  std::tuple<interned<point>, interned<entity>> names{};
};

static_assert(LUA_EXTRASPACE >= sizeof(context*));
inline context& context_of(lua_State* state) {
  return **static_cast<context**>(lua_getextraspace(state));
}
inline lua_State* main_thread(lua_State* state) {
  return context_of(state).main;
}

} // namespace script
