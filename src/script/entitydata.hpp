// entitydata: each entity's `data`, one Lua table for the entity however many Lua objects stand
// for it (the one spawn returned, the one its callback receives).
#pragma once

#include <lua.h>

class entity;

namespace script {

// Makes the registry's tables and the tickets' metatable.
void register_entity_data(lua_State* state);
// Pushes the data of `e`, whose Entity object is at `self`, made empty on first use.
void push_data(lua_State* state, int self, const entity& e);
// The entity has left the game: its data lasts only as long as the script can reach it.
void forget_data(lua_State* state, const entity& e);

} // namespace script
