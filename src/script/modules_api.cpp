// require from the game tree, for games run by their path or shipped as one file (lunette-run,
// a program that carries its game): `require("enemies")` loads scripts/enemies.lua of the tree,
// `require("ai.path")` scripts/ai/path.lua. The plain lunette never adds it.
#include "files/io.hpp"
#include "script/api.hpp"
#include "script/binding.hpp"

#include <lauxlib.h>
#include <physfs.h>
#include <string>
#include <vector>

namespace script {
namespace {
// package.searchers' shape: a loader and its file name, or a line saying where it looked.
int search_tree(lua_State* state) {
  size_t length = 0;
  const char* module = luaL_checklstring(state, 1, &length);
  std::string path = "scripts/";
  for (size_t i = 0; i < length; ++i) {
    path += module[i] == '.' ? '/' : module[i];
  }
  path += ".lua";
  // PhysFS refuses names with "..", "." or "\" elements: they are not in the tree.
  PHYSFS_Stat status{};
  if (PHYSFS_stat(path.c_str(), &status) == 0 || status.filetype != PHYSFS_FILETYPE_REGULAR) {
    lua_pushfstring(state, "no file '%s' in the game tree", path.c_str());
    return 1;
  }
  const std::vector<uint8_t> script = io::read(path);
  const std::string chunk = "@" + path;
  if (luaL_loadbufferx(state, reinterpret_cast<const char*>(script.data()), script.size(),
                       chunk.c_str(), "t") != LUA_OK) {
    return luaL_error(state, "error loading module '%s' from file '%s':\n\t%s", module,
                      path.c_str(), lua_tostring(state, -1));
  }
  lua_pushlstring(state, path.data(), path.size());
  return 2;
}
} // namespace

void register_tree_modules(lua_State* state) {
  lua_getglobal(state, "package");
  if (lua_getfield(state, -1, "searchers") == LUA_TTABLE) {
    // Second, after package.preload: a file of the working directory with the module's name
    // must not stand in for the game's own.
    const lua_Integer count = static_cast<lua_Integer>(lua_rawlen(state, -1));
    for (lua_Integer i = count; i >= 2; --i) {
      lua_rawgeti(state, -1, i);
      lua_rawseti(state, -2, i + 1);
    }
    lua_pushcfunction(state, guarded<search_tree>);
    lua_rawseti(state, -2, 2);
  }
  lua_pop(state, 2);
}

} // namespace script
