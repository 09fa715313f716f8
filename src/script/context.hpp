// context: what the script API keeps for one interpreter, where no script reaches it.
#pragma once

#include "platform/pinning.hpp"

#include <array>
#include <cstddef>
#include <lua.h>
#include <memory>
#include <tuple>

class point;
class entity;

namespace script {

// The addresses of the strings that name a class's fields, in the order of its field table. Lua
// keeps one string per short text, so a key found here is that name, known without reading it.
template <typename T> struct interned { std::array<const void*, 32> at{}; };

// A pin that a running member took on an object it reached through its receiver or an argument
// (platform/pinning.hpp), and how to release the object.
struct pin {
  pinning* state;
  void (*release)(void* object);
  void* object;
};

// The pins that the members running now took through their receivers and arguments, innermost
// last; the guard around each member gives back its own as it returns.
class pinstack {
public:
  pinstack() : items_(std::make_unique<pin[]>(capacity)), top_(items_.get()) {}

  // Where the stack stands now, to unwind to later.
  const pin* mark() const { return top_; }

  void push(const pin& taken) {
    if (top_ == items_.get() + capacity) [[unlikely]] {
      overflow();
    }
    *top_++ = taken;
  }

  // Ends the pins taken since `mark`, carrying out the releases that waited for them.
  void unwind(const pin* mark) noexcept {
    while (top_ != mark) {
      --top_;
      if (top_->state->give_back()) [[unlikely]] {
        top_->release(top_->object);
      }
    }
  }

private:
  // Every guarded member pins at most its receiver and an argument or two, and Lua nests at most
  // LUAI_MAXCCALLS (200) C calls.
  static constexpr size_t capacity = 1024;
  [[noreturn, gnu::noinline]] static void overflow();

  std::unique_ptr<pin[]> items_;
  pin* top_;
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
  pinstack pins;
  // The overlap queries' indexes (script/overlap_api.cpp), made at their first use.
  std::shared_ptr<void> overlaps;
  // How many entities' data the registry holds for being in the game, and at how many the
  // holds of those that left it are swept (script/entitydata.cpp).
  size_t data_held = 0;
  size_t data_sweep_at = 256;
};

static_assert(LUA_EXTRASPACE >= sizeof(context*));
inline context& context_of(lua_State* state) {
  return **static_cast<context**>(lua_getextraspace(state));
}
inline lua_State* main_thread(lua_State* state) {
  return context_of(state).main;
}

} // namespace script
