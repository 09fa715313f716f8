/*
 * Runs the entry script as one Lua chunk in a new state. A failed load or protected call leaves
 * its error value on the stack, and run raises it again outside any protection, so both kinds of
 * failure end in panic. There the value becomes a C++ exception, and its unwinding closes the
 * state.
 */
#include "script/scriptengine.hpp"

#include "files/io.hpp"
#include "platform/fixedtext.hpp"
#include "script/api.hpp"

#include <algorithm>
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
#include <memory>
#include <string>
#include <vector>

namespace {
struct state_closer {
  void operator()(lua_State* state) const { lua_close(state); }
};

// Reached for errors raised outside any protected call; leaves the interpreter by throwing.
int panic(lua_State* state) {
  size_t length = 0;
  const char* text = lua_tolstring(state, -1, &length);
  std::string message = fixedtext::script_error;
  if (text != nullptr) {
    message.append(text, length);
  } else {
    // lua_tolstring gives null for an error value that is neither string nor number, as after
    // error({}).
    message += fixedtext::panic_without_text;
  }
  // The message already holds its own copy, since text belongs to Lua and may be freed once off
  // the stack. Returning instead of throwing would make Lua abort the process.
  lua_settop(state, 0);
  throw scriptengine::error(message);
}

// The interpreter shows this in error positions as [string "first line..."].
std::string chunkname(const std::vector<uint8_t>& script) {
  constexpr size_t limit = fixedtext::chunk_name_bytes;
  std::string name(script.begin(), script.begin() + std::min(script.size(), limit));
  if (script.size() > limit) {
    name += fixedtext::chunk_name_cut;
  }
  return name;
}
} // namespace

void scriptengine::run(bool tree_modules) {
  // Outlives the interpreter, which is closed first.
  script::context api;
  std::unique_ptr<lua_State, state_closer> owner{luaL_newstate()};
  lua_State* state = owner.get();
  lua_atpanic(state, panic);
  luaL_openlibs(state);
  script::register_api(state, api);
  if (tree_modules) {
    script::register_tree_modules(state);
  }

  const std::vector<uint8_t> script = io::read(fixedtext::entry_script);
  const int top = lua_gettop(state);
  const std::string name = chunkname(script);
  if (luaL_loadbufferx(state, reinterpret_cast<const char*>(script.data()), script.size(),
                       name.c_str(), "bt") != LUA_OK) {
    lua_error(state);
  }
  if (lua_pcall(state, 0, LUA_MULTRET, 0) != LUA_OK) {
    lua_error(state);
  }
  lua_settop(state, top);
}
