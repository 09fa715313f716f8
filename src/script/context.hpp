// context: what the script API keeps for one interpreter, where no script reaches it.
#pragma once

#include <array>
#include <cstddef>
#include <lua.h>
#include <memory>
#include <span>
#include <tuple>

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
  void (*release)(void* object);
};

// The pins of the members running now, innermost last. Every field access of every frame pushes
// and pops one, so both stay a few instructions.
class pinstack {
public:
  pinstack() : items_(std::make_unique<pin[]>(capacity)), top_(items_.get()) {}

  // Where the stack stands now, to unwind to later.
  const pin* mark() const { return top_; }
  std::span<pin> pins() { return {items_.get(), top_}; }

  void push(void* object) {
    if (top_ == items_.get() + capacity) [[unlikely]] {
      overflow();
    }
    *top_++ = {object, nullptr};
  }

  // Ends the pins taken since `mark`, carrying out the releases that waited for them.
  void unwind(const pin* mark) noexcept {
    while (top_ != mark) {
      --top_;
      if (top_->release != nullptr) [[unlikely]] {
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
};

static_assert(LUA_EXTRASPACE >= sizeof(context*));
inline context& context_of(lua_State* state) {
  return **static_cast<context**>(lua_getextraspace(state));
}
inline lua_State* main_thread(lua_State* state) {
  return context_of(state).main;
}

} // namespace script
