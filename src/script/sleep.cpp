// sleep(milliseconds): blocks the main thread, main loop included.
#include "script/api.hpp"
#include "script/binding.hpp"
#include "script/conversions.hpp"

#include <SDL.h>

namespace script {
namespace {
int sleep(lua_State* state) {
  SDL_Delay(to_uint(state, 1));
  return 0;
}
} // namespace

void register_sleep(lua_State* state) {
  lua_pushcfunction(state, guarded<sleep>);
  lua_setglobal(state, "sleep");
}

} // namespace script
