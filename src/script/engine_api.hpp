// engine_api: the Engine class of the script API.
#pragma once

#include "engine/engine.hpp"

#include <lua.h>
#include <memory>

namespace script {

// Pushes a new Engine object sharing the engine.
void push(lua_State* state, std::shared_ptr<engine> e);

} // namespace script
