// set_quiet(quiet), is_quiet(): the engine's own lines on standard output, off or on.
#include "platform/quiet.hpp"
#include "script/api.hpp"
#include "script/binding.hpp"
#include "script/conversions.hpp"

namespace script {
namespace {
int set_quiet(lua_State* state) {
  quiet::set(to_bool(state, 1));
  return 0;
}

int is_quiet(lua_State* state) {
  lua_pushboolean(state, quiet::on());
  return 1;
}
} // namespace

void register_quiet(lua_State* state) {
  lua_pushcfunction(state, guarded<set_quiet>);
  lua_setglobal(state, "set_quiet");
  lua_pushcfunction(state, guarded<is_quiet>);
  lua_setglobal(state, "is_quiet");
}

} // namespace script
