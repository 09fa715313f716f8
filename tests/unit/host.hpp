// host: runs scripts/main.lua from the mounted tree with the script API, as the program's host
// does, and with test-only globals that `extend` registers after the API. An error that ends the
// script leaves as scriptengine::error with the host's message, "lua: error: " and its text.
// `interpreter` is the one it runs them in, for tests that drive one themselves.
#pragma once

#include "files/io.hpp"
#include "script/api.hpp"
#include "script/scriptengine.hpp"

#include <functional>
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// An interpreter with Lua's standard libraries, closed when it goes.
class interpreter {
public:
  interpreter() : owner_(luaL_newstate()) {
    if (!owner_) {
      throw std::runtime_error("luaL_newstate failed");
    }
    luaL_openlibs(owner_.get());
  }
  operator lua_State*() const { return owner_.get(); }

private:
  struct closer {
    void operator()(lua_State* state) const { lua_close(state); }
  };
  std::unique_ptr<lua_State, closer> owner_;
};

inline void run_with(const std::function<void(lua_State*)>& extend) {
  script::context api;
  interpreter state;
  script::register_api(state, api);
  extend(state);
  const std::vector<uint8_t> script = io::read("scripts/main.lua");
  // The whole text as the chunk name shows in positions as the host's does: its first line.
  const std::string name(script.begin(), script.end());
  if (luaL_loadbufferx(state, reinterpret_cast<const char*>(script.data()), script.size(),
                       name.c_str(), "bt") != LUA_OK ||
      lua_pcall(state, 0, 0, 0) != LUA_OK) {
    size_t length = 0;
    const char* text = lua_tolstring(state, -1, &length);
    throw scriptengine::error("lua: error: " +
                              (text != nullptr
                                   ? std::string(text, length)
                                   : "An unexpected error occurred and panic has been invoked"));
  }
}
