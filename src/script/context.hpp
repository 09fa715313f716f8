// context: what the script API keeps for one interpreter, where no script reaches it.
#pragma once

#include <array>
#include <cstddef>
#include <lua.h>
#include <tuple>
#include <vector>

class point;
class entity;

namespace script {

// The addresses of the strings that name a class's fields, in the order of its field table. Lua
// keeps one string per short text, so a key found here is that name, known without reading it.
template <typename T> struct interned { std::array<const void*, 16> at{}; };

// An object a running member uses. Its __gc, should a finalizer call it before the member
// returns, only notes the release here: the member may hold references into what the object
// holds, and the engine's object goes when the member that pinned it first returns.
struct pin {
  void* object;
  void (*release)(void* object) = nullptr;
};

// What the API keeps for one interpreter, where no script reaches it. register_api stores its
// address in the interpreter's extra space, which every coroutine made later copies; its owner
// keeps it until the interpreter is closed.
struct context {
  // The main thread, which update callbacks run on.
  lua_State* main = nullptr;
  // Per class with fields. The registry holds the strings: should a script free them through
  // the debug library, a key may be taken for another field of the same object, never more.
  std::tuple<interned<point>, interned<entity>> names{};
  // The objects of the members running now, innermost last.
  std::vector<pin> pins;

  // Deep enough for any nesting of members a game reaches, so that pinning never allocates.
  context() { pins.reserve(64); }
  context(const context&) = delete;
  context& operator=(const context&) = delete;

  // Ends the pins taken since the stack held `depth` of them, carrying out the releases that
  // waited for them.
  void unpin(size_t depth) noexcept {
    while (pins.size() > depth) {
      const pin last = pins.back();
      pins.pop_back();
      if (last.release != nullptr) {
        last.release(last.object);
      }
    }
  }
};

static_assert(LUA_EXTRASPACE >= sizeof(context*));
inline context& context_of(lua_State* state) {
  return **static_cast<context**>(lua_getextraspace(state));
}
inline lua_State* main_thread(lua_State* state) {
  return context_of(state).main;
}

} // namespace script
