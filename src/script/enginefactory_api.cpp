// EngineFactory: the window settings, held by value in its object; create() makes the Engine.
#include "engine/enginefactory.hpp"
#include "platform/fixedtext.hpp"
#include "script/api.hpp"
#include "script/binding.hpp"
#include "script/conversions.hpp"
#include "script/engine_api.hpp"

namespace script {
namespace {
// EngineFactory.new(), or EngineFactory:new(): no arguments after the class table.
int create_factory(lua_State* state) {
  const int first = lua_rawequal(state, 1, lua_upvalueindex(1)) ? 2 : 1;
  if (lua_gettop(state) >= first) {
    return luaL_error(state, fixedtext::no_matching_call);
  }
  push_new<enginefactory>(state);
  return 1;
}

// The setters give back the very object they were called on, so that calls chain.
int set_title(lua_State* state) {
  receiver<enginefactory>(state, "set_title").set_title(to_string(state, 2));
  // Comes after the argument is read: it drops slot 2 and beyond, leaving the receiver on top as
  // the one result.
  lua_settop(state, 1);
  return 1;
}

int set_width(lua_State* state) {
  // No range is checked here: 800.5 arrives as 801, a missing width or a plain word as 0.
  receiver<enginefactory>(state, "set_width").set_width(to_int(state, 2));
  lua_settop(state, 1);
  return 1;
}

int set_height(lua_State* state) {
  receiver<enginefactory>(state, "set_height").set_height(to_int(state, 2));
  lua_settop(state, 1);
  return 1;
}

int set_fullscreen(lua_State* state) {
  // By Lua truth 0 and the empty string count as true; only false, nil or no argument passes
  // false.
  receiver<enginefactory>(state, "set_fullscreen").set_fullscreen(to_bool(state, 2));
  lua_settop(state, 1);
  return 1;
}

// Beyond the core API.
int set_resizable(lua_State* state) {
  receiver<enginefactory>(state, "set_resizable").set_resizable(to_bool(state, 2));
  lua_settop(state, 1);
  return 1;
}

int create(lua_State* state) {
  push(state, receiver<enginefactory>(state, "create").create());
  return 1;
}

constexpr luaL_Reg members[] = {{"new", guarded<create_factory>},
                                {"set_title", guarded<set_title>},
                                {"set_width", guarded<set_width>},
                                {"set_height", guarded<set_height>},
                                {"set_fullscreen", guarded<set_fullscreen>},
                                {"create", guarded<create>},
                                // Beyond the core API.
                                {"set_resizable", guarded<set_resizable>},
                                {nullptr, nullptr}};
// With no __eq listed, Lua compares factories by identity, which a setter's result keeps.
constexpr luaL_Reg metamethods[] = {{"__newindex", guarded<newindex<enginefactory>>},
                                    {nullptr, nullptr}};
} // namespace

void register_enginefactory(lua_State* state) {
  define_class(state, {"EngineFactory", "enginefactory", members, metamethods,
                       guarded<collect<enginefactory>>});
}

} // namespace script
