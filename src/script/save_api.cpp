// Save: the game's saved files, in a folder of its own outside the game tree (files/savedir).
// Every function keeps the one state of saves as its upvalue, a userdata whose metatable is the
// registry's "Save".
#include "files/savedir.hpp"
#include "script/api.hpp"
#include "script/binding.hpp"

#include <memory>
#include <string>

namespace script {
namespace {
constexpr const char* cls = "Save";

struct saves {
  // Empty until the game sets one: the default then.
  std::string identity;
  // Opened at the first use, so that a game that never saves makes no folder.
  std::unique_ptr<savedir> folder;

  std::string chosen() const { return identity.empty() ? savedir::default_identity() : identity; }
  savedir& opened() {
    if (!folder || folder->gone()) {
      folder.reset();
      folder = std::make_unique<savedir>(savedir::location(chosen()));
    }
    return *folder;
  }
};

saves& state_of(lua_State* state, const char* member) {
  auto* found = static_cast<saves*>(luaL_testudata(state, lua_upvalueindex(1), cls));
  if (found == nullptr) {
    luaL_error(state, "%s.%s: the state of saved files has been replaced", cls, member);
  }
  return *found;
}

// A string as it is, a number as its Lua text; anything else is refused rather than saved as
// nothing.
std::string text_argument(lua_State* state, int index, const char* member, const char* what) {
  const int type = lua_type(state, index);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) {
    wrong_argument(state, index, cls, member, what);
  }
  size_t length = 0;
  const char* text = lua_tolstring(state, index, &length);
  return {text, length};
}

int set_identity(lua_State* state) {
  saves& saved = state_of(state, "set_identity");
  std::string identity = text_argument(state, 1, "set_identity", "string");
  savedir::check_name("Save.set_identity", identity);
  saved.folder.reset();
  saved.identity = std::move(identity);
  return 0;
}

int identity(lua_State* state) {
  const std::string chosen = state_of(state, "identity").chosen();
  lua_pushlstring(state, chosen.data(), chosen.size());
  return 1;
}

int directory(lua_State* state) {
  const std::string path = savedir::location(state_of(state, "directory").chosen());
  lua_pushlstring(state, path.data(), path.size());
  return 1;
}

int write(lua_State* state) {
  saves& saved = state_of(state, "write");
  const std::string name = text_argument(state, 1, "write", "string");
  const std::string text = text_argument(state, 2, "write", "string");
  saved.opened().write(name, text);
  return 0;
}

int read(lua_State* state) {
  saves& saved = state_of(state, "read");
  const std::string name = text_argument(state, 1, "read", "string");
  const auto content = saved.opened().read(name);
  if (content) {
    lua_pushlstring(state, content->data(), content->size());
  } else {
    lua_pushnil(state);
  }
  return 1;
}

int list(lua_State* state) {
  const auto names = state_of(state, "list").opened().list();
  lua_createtable(state, static_cast<int>(names.size()), 0);
  for (size_t i = 0; i < names.size(); ++i) {
    lua_pushlstring(state, names[i].data(), names[i].size());
    lua_rawseti(state, -2, static_cast<lua_Integer>(i + 1));
  }
  return 1;
}

int remove(lua_State* state) {
  saves& saved = state_of(state, "remove");
  const std::string name = text_argument(state, 1, "remove", "string");
  lua_pushboolean(state, saved.opened().remove(name));
  return 1;
}

// Leaves an empty state behind, which holds nothing to free: a script may call it by hand through
// the debug library, and the functions go on from the default identity.
int collect(lua_State* state) {
  auto* found = static_cast<saves*>(luaL_testudata(state, 1, cls));
  if (found != nullptr) {
    std::destroy_at(found);
    std::construct_at(found);
  }
  return 0;
}

constexpr luaL_Reg functions[] = {
    {"set_identity", guarded<set_identity>},
    {"identity", guarded<identity>},
    {"directory", guarded<directory>},
    {"write", guarded<write>},
    {"read", guarded<read>},
    {"list", guarded<list>},
    {"remove", guarded<remove>},
};
} // namespace

void register_save(lua_State* state) {
  lua_createtable(state, 0, static_cast<int>(std::size(functions)));
  new (lua_newuserdatauv(state, sizeof(saves), 0)) saves();
  luaL_newmetatable(state, cls);
  lua_pushcfunction(state, collect);
  lua_setfield(state, -2, "__gc");
  lua_setmetatable(state, -2);
  for (const luaL_Reg& function : functions) {
    lua_pushvalue(state, -1);
    lua_pushcclosure(state, function.func, 1);
    lua_setfield(state, -3, function.name);
  }
  lua_pop(state, 1);
  lua_setglobal(state, cls);
}

} // namespace script
