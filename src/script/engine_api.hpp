// engine_api: the Engine class of the script API.
#pragma once

#include <lua.h>
#include <memory>

class engine;

namespace script {

// Pushes a new Engine object sharing the engine.
void push(lua_State* state, std::shared_ptr<engine> e);

} // namespace script
