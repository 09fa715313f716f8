// binding: the one shape every Lua-visible class of the script API is bound in.
//
// An object is a full userdata holding an `object<T>`: a tag naming its class, then what holds
// the engine's object (the value itself for points and factories, a shared_ptr for engines and
// entities). The tag lives in the userdata's own memory, which no script can write, so a check
// holds even when the debug library has moved metatables around. `__gc` empties the holder; a
// released object then fails every use with a Lua error, and a second `__gc` does nothing.
//
// Every member is a lua_CFunction of the same shape: check the receiver, convert the arguments,
// call the engine, push the results. `guarded<member>` is what gets registered: it turns what
// the engine throws into a Lua error carrying the exception's text, and it pins every object the
// member reached through `receiver`, `shared` or a field until the member returns
// (platform/pinning.hpp): a conversion may run the collector, and a finalizer may call `__gc` on
// any object by hand.
#pragma once

#include "script/context.hpp"

#include <cstddef>
#include <iterator>
#include <lauxlib.h>
#include <lua.h>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

class point;
class enginefactory;
class engine;
class entity;
class camera;

namespace script {

// The Lua name of each bound class and what its objects hold.
template <typename T> struct bound;
template <> struct bound<point> {
  static constexpr const char* name = "Point";
  using holder = std::optional<point>;
};
template <> struct bound<enginefactory> {
  static constexpr const char* name = "EngineFactory";
  using holder = std::optional<enginefactory>;
};
template <> struct bound<engine> {
  static constexpr const char* name = "Engine";
  using holder = std::shared_ptr<engine>;
};
template <> struct bound<entity> {
  static constexpr const char* name = "Entity";
  using holder = std::shared_ptr<entity>;
};
template <> struct bound<camera> {
  static constexpr const char* name = "Camera";
  using holder = std::shared_ptr<camera>;
};

template <typename T> struct object {
  const void* tag;
  // Always null. The io library reads any userdata that carries its file metatable (which the
  // debug library can give to anything) as a luaL_Stream; a null close function makes it a
  // closed file there, so io never calls through our memory.
  lua_CFunction closed_file = nullptr;
  pinning pins;
  typename bound<T>::holder held;
};
static_assert(offsetof(luaL_Stream, closef) == sizeof(const void*));

template <typename T> const void* tag_of() {
  return &bound<T>::name;
}

// The object at `index` if it is a full userdata made as a T, released or not; else nullptr.
template <typename T> object<T>* find(lua_State* state, int index) {
  // Light userdata, strings and tables have no userdata memory: lua_touserdata gives nullptr or
  // the length differs. A foreign userdata of the same size has some other first word.
  if (lua_rawlen(state, index) != sizeof(object<T>)) {
    return nullptr;
  }
  auto* found = static_cast<object<T>*>(lua_touserdata(state, index));
  return found != nullptr && found->tag == tag_of<T>() ? found : nullptr;
}

// The class name of a bound object, else the Lua type name ("no value" for a missing argument).
const char* type_name(lua_State* state, int index);

// How a member was reached, for the message when its receiver is wrong.
enum class form { method, field, metamethod };

[[noreturn]] void wrong_receiver(lua_State* state, int index, const char* cls, const char* member,
                                 form how);
// "<cls>.<member>: the <what> has been released by __gc".
// "<cls>.<member>: expected a <what>, got <type>".
[[noreturn]] void wrong_argument(lua_State* state, int index, const char* cls, const char* member,
                                 const char* what);
[[noreturn]] void released(lua_State* state, const char* cls, const char* member, const char* what);

// Empties what an object holds; the engine's object goes after, at the end of this scope.
template <typename T> void release(void* found) {
  typename bound<T>::holder held;
  std::swap(held, static_cast<object<T>*>(found)->held);
}

// Pins what `found` holds until the guarded member running now returns. The object itself stays
// as long, being on that member's stack.
template <typename T> void pin_object(lua_State* state, object<T>* found) {
  found->pins.take();
  context_of(state).pins.push({&found->pins, release<T>, found});
}

// The same for the length of a scope, for the field accessors, which run for every entity in
// every frame: the count in the object alone.
template <typename T> class scoped_pin {
public:
  explicit scoped_pin(object<T>* found) : found_(found) { found_->pins.take(); }
  ~scoped_pin() {
    if (found_->pins.give_back()) [[unlikely]] {
      release<T>(found_);
    }
  }
  scoped_pin(const scoped_pin&) = delete;
  scoped_pin& operator=(const scoped_pin&) = delete;

private:
  object<T>* found_;
};

// The engine's object that the value at `index` holds, pinned; raises a Lua error naming the
// class and the member when it is no T or has been released.
template <typename T>
T& receiver(lua_State* state, const char* member, form how = form::method, int index = 1) {
  object<T>* found = find<T>(state, index);
  if (found == nullptr) {
    wrong_receiver(state, index, bound<T>::name, member, how);
  }
  if (!found->held) {
    released(state, bound<T>::name, member, bound<T>::name);
  }
  pin_object(state, found);
  return *found->held;
}

// What a shared object at `index` holds, pinned, for an operation that takes the shared_ptr.
template <typename T>
const std::shared_ptr<T>& shared(lua_State* state, int index, const char* cls, const char* member) {
  object<T>* found = find<T>(state, index);
  if (found == nullptr) {
    wrong_argument(state, index, cls, member, bound<T>::name);
  }
  if (!found->held) {
    released(state, cls, member, bound<T>::name);
  }
  pin_object(state, found);
  return found->held;
}

// Pushes the registry's metatable of a class, checked: the debug library can replace it.
void push_metatable(lua_State* state, const char* cls);

// Pushes a new object of class T holding what `args` construct.
template <typename T, typename... Args> void push_new(lua_State* state, Args&&... args) {
  push_metatable(state, bound<T>::name);
  void* memory = lua_newuserdatauv(state, sizeof(object<T>), 0);
  using holder = typename bound<T>::holder;
  if constexpr (std::is_same_v<holder, std::optional<T>>) {
    new (memory)
        object<T>{tag_of<T>(), nullptr, {}, holder(std::in_place, std::forward<Args>(args)...)};
  } else {
    new (memory) object<T>{tag_of<T>(), nullptr, {}, holder(std::forward<Args>(args)...)};
  }
  lua_insert(state, -2);
  lua_setmetatable(state, -2);
}

// The text of what a member threw, as the guard around every member gives it.
void push_exception_text(lua_State* state);

// Runs a member; anything the engine throws becomes a Lua error with its text and no position.
// Errors raised by Lua itself (the interpreter, built as C++, throws a pointer to unwind) pass.
template <lua_CFunction member> int guarded(lua_State* state) {
  // Unpins on every way out: a return, an engine exception, a Lua error or yield (which unwind
  // as C++ exceptions).
  struct unpinner {
    pinstack& pins;
    const pin* mark;
    ~unpinner() { pins.unwind(mark); }
  };
  pinstack& pins = context_of(state).pins;
  const unpinner taken{pins, pins.mark()};
  try {
    return member(state);
  } catch (void*) {
    throw;
  } catch (...) {
    push_exception_text(state);
  }
  return lua_error(state);
}

// The key of an __index or __newindex call, empty when it is not a string.
inline std::string_view key_of(lua_State* state) {
  if (lua_type(state, 2) != LUA_TSTRING) {
    return {};
  }
  size_t length = 0;
  const char* key = lua_tolstring(state, 2, &length);
  return {key, length};
}

// A field of a class: how it is read and written; either may be missing.
template <typename T> struct field {
  std::string_view name;
  int (*get)(lua_State* state, T& self);
  void (*set)(lua_State* state, T& self, int value);
};

// Makes the names of a class's fields known by address (see `interned`).
template <typename T, size_t N> void intern(lua_State* state, const field<T> (&fields)[N]) {
  auto& names = std::get<interned<T>>(context_of(state).names);
  static_assert(N <= std::tuple_size_v<decltype(names.at)>);
  for (size_t i = 0; i < N; ++i) {
    lua_pushlstring(state, fields[i].name.data(), fields[i].name.size());
    names.at[i] = lua_topointer(state, -1);
    luaL_ref(state, LUA_REGISTRYINDEX);
  }
}

// "Class", "field" for every field of a table, for the definitions' drift test.
template <typename T, size_t N>
std::vector<std::pair<std::string_view, std::string_view>>
field_names(const field<T> (&fields)[N]) {
  std::vector<std::pair<std::string_view, std::string_view>> names;
  for (const field<T>& f : fields) {
    names.emplace_back(bound<T>::name, f.name);
  }
  return names;
}

// Pushes the class table's member named by the key (upvalue 1 is the class table).
int class_member(lua_State* state);
// Stores into the class table when it has a member of that name; any other name is an error.
int assign_class_member(lua_State* state);
[[noreturn]] void read_only(lua_State* state);
[[noreturn]] void write_only(lua_State* state);

// Whether `key` is `name`, which is not empty: the length and the first byte settle almost every
// comparison.
constexpr bool is_named(std::string_view key, std::string_view name) {
  return key.size() == name.size() && key[0] == name[0] && key == name;
}

// Reads the field named `key`, looked for from the `i`th of `fields` on, else the class table's
// member. Unrolled at compile time: the key meets constant names and the accessor is called
// directly, as every field access of every frame goes through here.
template <typename T, const auto& fields, std::size_t i = 0>
int get_field(lua_State* state, T& self, std::string_view key) {
  if constexpr (i == std::size(fields)) {
    return class_member(state);
  } else {
    constexpr field<T> f = fields[i];
    static_assert(!f.name.empty());
    if (is_named(key, f.name)) {
      if constexpr (f.get == nullptr) {
        write_only(state);
      } else {
        return f.get(state, self);
      }
    }
    return get_field<T, fields, i + 1>(state, self, key);
  }
}

// Writes the value at 3 to the field named `key`, else stores into the class table.
template <typename T, const auto& fields, std::size_t i = 0>
int set_field(lua_State* state, T& self, std::string_view key) {
  if constexpr (i == std::size(fields)) {
    return assign_class_member(state);
  } else {
    constexpr field<T> f = fields[i];
    static_assert(!f.name.empty());
    if (is_named(key, f.name)) {
      if constexpr (f.set == nullptr) {
        read_only(state);
      } else {
        f.set(state, self, 3);
        return 0;
      }
    }
    return set_field<T, fields, i + 1>(state, self, key);
  }
}

// The accessors of the field whose interned name is at `key`, looked for from the `i`th on;
// false when none has one. Unrolled as get_field is.
template <typename T, const auto& fields, std::size_t i = 0>
bool get_interned(lua_State* state, T& self, const interned<T>& names, const void* key) {
  if constexpr (i == std::size(fields)) {
    return false;
  } else {
    if constexpr (constexpr field<T> f = fields[i]; f.get != nullptr) {
      if (key == names.at[i]) {
        f.get(state, self);
        return true;
      }
    }
    return get_interned<T, fields, i + 1>(state, self, names, key);
  }
}

template <typename T, const auto& fields, std::size_t i = 0>
bool set_interned(lua_State* state, T& self, const interned<T>& names, const void* key) {
  if constexpr (i == std::size(fields)) {
    return false;
  } else {
    if constexpr (constexpr field<T> f = fields[i]; f.set != nullptr) {
      if (key == names.at[i]) {
        f.set(state, self, 3);
        return true;
      }
    }
    return set_interned<T, fields, i + 1>(state, self, names, key);
  }
}

// The object at 1 when it is a T that still holds its engine object, else nullptr.
template <typename T> object<T>* live(lua_State* state) {
  object<T>* found = find<T>(state, 1);
  return found != nullptr && found->held ? found : nullptr;
}

// __index of a class with fields: a field named by its interned string first, at the cost of
// one comparison per field; then any field by its text, then the class table, with the checks
// and messages of the receiver.
template <typename T, const auto& fields> int index(lua_State* state) {
  if (object<T>* found = live<T>(state)) {
    const scoped_pin<T> pinned(found);
    const auto& names = std::get<interned<T>>(context_of(state).names);
    if (get_interned<T, fields>(state, *found->held, names, lua_topointer(state, 2))) {
      return 1;
    }
  }
  const std::string_view key = key_of(state);
  T& self = receiver<T>(state, key.empty() ? "__index" : key.data(), form::field);
  return get_field<T, fields>(state, self, key);
}

template <typename T, const auto& fields> int newindex(lua_State* state) {
  if (object<T>* found = live<T>(state)) {
    const scoped_pin<T> pinned(found);
    const auto& names = std::get<interned<T>>(context_of(state).names);
    if (set_interned<T, fields>(state, *found->held, names, lua_topointer(state, 2))) {
      return 0;
    }
  }
  const std::string_view key = key_of(state);
  T& self = receiver<T>(state, key.empty() ? "__newindex" : key.data(), form::field);
  return set_field<T, fields>(state, self, key);
}

// __newindex of a class without fields.
template <typename T> int newindex(lua_State* state) {
  receiver<T>(state, "__newindex", form::metamethod);
  return assign_class_member(state);
}

// __gc: releases what the object holds, once; while running members have it pinned, once the
// last of them returns.
template <typename T> int collect(lua_State* state) {
  object<T>* found = find<T>(state, 1);
  if (found == nullptr) {
    wrong_receiver(state, 1, bound<T>::name, "__gc", form::metamethod);
  }
  if (found->pins.release()) {
    release<T>(found);
  }
  return 0;
}

// __eq of shared classes: the same engine object. Anything else is not equal.
template <typename T> int equal(lua_State* state) {
  object<T>* a = find<T>(state, 1);
  object<T>* b = find<T>(state, 2);
  if ((a != nullptr && !a->held) || (b != nullptr && !b->held)) {
    released(state, bound<T>::name, "__eq", bound<T>::name);
  }
  lua_pushboolean(state, a != nullptr && b != nullptr && a->held == b->held);
  return 1;
}

// What a class table and the metatable of its objects are made from.
struct class_definition {
  const char* name;
  // The C++ class name in the message of pairs() over an object or the class table.
  const char* cpp_name;
  // Members stored in the class table; each gets the class table as upvalue 1.
  const luaL_Reg* members;
  // Metamethods of the objects besides __gc, __pairs and __metatable; __index and __newindex
  // get the class table as upvalue 1. Without an __index the class table is the __index.
  const luaL_Reg* metamethods;
  lua_CFunction gc;
  // __index of the class table itself, for names it must not answer with nil.
  lua_CFunction class_index = nullptr;
};

// Makes the global class table and the registry's metatable of its objects.
void define_class(lua_State* state, const class_definition& definition);

} // namespace script
