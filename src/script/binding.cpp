/*
 * Holds what the class bindings share: error messages that name the class and member, and the
 * building of the Lua tables behind a class. define_class makes a class table, which is the global
 * that scripts see, and a metatable for the objects, kept in the registry under the class name.
 * The class table travels as upvalue 1 of the members and metamethods, and class_member and
 * assign_class_member read and change it through that upvalue.
 */
#include "script/binding.hpp"

#include "engine/enginefactory.hpp"
#include "platform/fixedtext.hpp"
#include "world/entity.hpp"
#include "world/point.hpp"

namespace script {
namespace {
// Chosen by the first letter, as a capital: "an Entity", but "a Point".
const char* article(const char* cls) {
  return std::string_view("AEIOU").find(cls[0]) == std::string_view::npos ? "a" : "an";
}

template <typename T> bool is(lua_State* state, int index) {
  return find<T>(state, index) != nullptr;
}

// pairs() over an object or a class table: neither is a container.
int not_a_container(lua_State* state) {
  // Upvalue 1 here is the C++ class name that define_class stored, not the class table.
  return luaL_error(state, fixedtext::not_a_container, lua_tostring(state, lua_upvalueindex(1)));
}

// Pushes upvalue 1, the class table, checked: the debug library can replace upvalues.
void push_class_table(lua_State* state) {
  if (lua_type(state, lua_upvalueindex(1)) != LUA_TTABLE) {
    luaL_error(state, "the class table of this member has been replaced");
  }
  lua_pushvalue(state, lua_upvalueindex(1));
}
} // namespace

// Tries the bound classes in turn, so that an error says Point or Entity where Lua itself knows
// only its basic types; any other value gets Lua's own type name.
const char* type_name(lua_State* state, int index) {
  if (is<point>(state, index)) {
    return bound<point>::name;
  }
  if (is<enginefactory>(state, index)) {
    return bound<enginefactory>::name;
  }
  if (is<engine>(state, index)) {
    return bound<engine>::name;
  }
  if (is<entity>(state, index)) {
    return bound<entity>::name;
  }
  return luaL_typename(state, index);
}

// For a method called move on Entity with nil as receiver, the text reads "Entity.move: expected
// an Entity before the colon, as in object:move(...), got nil". luaL_error does not return, so the
// throw at the end is never reached; it marks that no path leads back to the caller.
void wrong_receiver(lua_State* state, int index, const char* cls, const char* member, form how) {
  const char* got = type_name(state, index);
  switch (how) {
  case form::method:
    luaL_error(state, "%s.%s: expected %s %s before the colon, as in object:%s(...), got %s", cls,
               member, article(cls), cls, member, got);
    break;
  case form::field:
    luaL_error(state, "%s.%s: expected %s %s before the dot, as in object.%s, got %s", cls, member,
               article(cls), cls, member, got);
    break;
  case form::metamethod:
    luaL_error(state, "%s.%s: expected %s %s, got %s", cls, member, article(cls), cls, got);
    break;
  }
  throw std::logic_error("luaL_error returned");
}

void wrong_argument(lua_State* state, int index, const char* cls, const char* member,
                    const char* what) {
  luaL_error(state, "%s.%s: expected %s %s, got %s", cls, member, article(what), what,
             type_name(state, index));
  throw std::logic_error("luaL_error returned");
}

void released(lua_State* state, const char* cls, const char* member, const char* what) {
  luaL_error(state, "%s.%s: the %s has been released by __gc", cls, member, what);
  throw std::logic_error("luaL_error returned");
}

void read_only(lua_State* state) {
  luaL_error(state, fixedtext::readonly_property);
  throw std::logic_error("luaL_error returned");
}

void write_only(lua_State* state) {
  luaL_error(state, fixedtext::writeonly_property);
  throw std::logic_error("luaL_error returned");
}

// Leaves the metatable on top of the stack. The type is checked because scripts with the debug
// library can reach the registry.
void push_metatable(lua_State* state, const char* cls) {
  if (luaL_getmetatable(state, cls) != LUA_TTABLE) {
    luaL_error(state, "the metatable of %s has been replaced in the registry", cls);
  }
}

void pinstack::overflow() {
  // Past any nesting Lua allows: a member that pins in a loop.
  throw std::logic_error("the script API pinned more objects than members can nest");
}

// Call only inside a catch block: the bare throw raises the current exception again to sort it by
// type, and with none active it would end the program. Pushes exactly one string, which Lua
// copies, so it remains valid once the exception is gone.
void push_exception_text(lua_State* state) {
  try {
    throw;
  } catch (const std::exception& e) {
    lua_pushstring(state, e.what());
  } catch (const std::string& text) {
    // Pushed with its length, so that zero bytes inside the text survive.
    lua_pushlstring(state, text.data(), text.size());
  } catch (const char* text) {
    lua_pushstring(state, text);
  } catch (...) {
    lua_pushstring(state, fixedtext::unknown_exception);
  }
}

// Gets the key at index 2 from the class table. The raw access passes by the class table's own
// metatable, so an unknown name gives nil here instead of calling its __index.
int class_member(lua_State* state) {
  push_class_table(state);
  lua_pushvalue(state, 2);
  lua_rawget(state, -2);
  return 1;
}

// Only names the class table already holds can be assigned; a new one is an error.
int assign_class_member(lua_State* state) {
  push_class_table(state);
  lua_pushvalue(state, 2);
  if (lua_rawget(state, -2) == LUA_TNIL) {
    return luaL_error(state, fixedtext::no_new_index);
  }
  // Drops the old value, so that the class table is back on top and lies at -3 once key and value
  // are pushed.
  lua_pop(state, 1);
  // A member of the class: assigning through an object changes it for the whole class.
  lua_pushvalue(state, 2);
  lua_pushvalue(state, 3);
  lua_rawset(state, -3);
  return 0;
}

// Leaves the stack as it found it: the class table stays at the index in members throughout, and
// setting the global at the end takes it off.
void define_class(lua_State* state, const class_definition& definition) {
  lua_newtable(state);
  const int members = lua_gettop(state);
  lua_pushvalue(state, members);
  // Consumes the copy of the class table pushed above and gives it to each member as upvalue 1.
  luaL_setfuncs(state, definition.members, 1);

  // The class table's metatable: walking it fails as for objects, and it is hidden.
  lua_newtable(state);
  lua_pushstring(state, definition.cpp_name);
  lua_pushcclosure(state, not_a_container, 1);
  lua_setfield(state, -2, "__pairs");
  if (definition.class_index != nullptr) {
    lua_pushvalue(state, members);
    lua_pushcclosure(state, definition.class_index, 1);
    lua_setfield(state, -2, "__index");
  }
  // With false here, getmetatable on the class table answers false, and setmetatable on it fails.
  lua_pushboolean(state, 0);
  lua_setfield(state, -2, "__metatable");
  lua_setmetatable(state, members);

  // The objects' metatable, under the class name in the registry. getmetatable() on an object
  // answers the class table, where scripts extend the class.
  luaL_newmetatable(state, definition.name);
  lua_pushvalue(state, members);
  luaL_setfuncs(state, definition.metamethods, 1);
  // A class without an __index of its own among its metamethods gets the class table itself, so
  // Lua looks members up with no call into C. The pop below removes the value fetched here in
  // either case.
  if (lua_getfield(state, -1, "__index") == LUA_TNIL) {
    lua_pushvalue(state, members);
    lua_setfield(state, -3, "__index");
  }
  lua_pop(state, 1);
  // This and the fields below are set after the definition's metamethods, so they replace entries
  // of the same name there.
  lua_pushcfunction(state, definition.gc);
  lua_setfield(state, -2, "__gc");
  lua_pushstring(state, definition.cpp_name);
  lua_pushcclosure(state, not_a_container, 1);
  lua_setfield(state, -2, "__pairs");
  lua_pushvalue(state, members);
  lua_setfield(state, -2, "__metatable");
  lua_pop(state, 1);

  lua_setglobal(state, definition.name);
}

} // namespace script
