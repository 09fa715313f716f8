// entity_api: the Entity class of the script API, and the update callbacks it sets.
#pragma once

#include <lua.h>
#include <memory>

class entity;

namespace script {

// Pushes a new Entity object sharing the entity.
void push(lua_State* state, std::shared_ptr<entity> e);

} // namespace script
