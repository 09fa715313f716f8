// The table hangs from a ticket, a small userdata naming its entity, which each Entity object
// that has asked for the data keeps as its user value. Two registry tables find the ticket from
// the entity's address: one with weak values for every entity, and one holding the tickets of
// the entities in the game, whose data must outlast the script's objects (the entity may be
// handed to the script again as a new object, by its callback or a query). Destroying the
// entity drops that hold. What holds the table is then only Lua values the collector sees: the
// table may hold the entity's objects and their callbacks may hold the table, and once the
// script lets go a collection frees all of it. The ticket's weak_ptr keeps the entity's memory
// (not the entity) while the ticket lives, so no later entity takes the address and finds a
// table that is not its own.
#include "script/entitydata.hpp"

#include "world/entity.hpp"

#include <lauxlib.h>
#include <memory>
#include <new>

namespace script {
namespace {
constexpr const char* ticket_class = "lunette.entity data ticket";
constexpr const char* every_ticket = "lunette.entity data";
constexpr const char* listed_ticket = "lunette.entity data in the game";
const char ticket_tag = 0;

struct ticket {
  const void* tag;
  // Null, as in the objects of binding.hpp: io reads a userdata given its file metatable as a
  // closed file.
  lua_CFunction closed_file;
  // Null once released: the entity's memory may then be another's.
  const entity* who;
  std::weak_ptr<const entity> owner;
};

ticket* find_ticket(lua_State* state, int index) {
  if (lua_type(state, index) != LUA_TUSERDATA || lua_rawlen(state, index) != sizeof(ticket)) {
    return nullptr;
  }
  auto* found = static_cast<ticket*>(lua_touserdata(state, index));
  return found->tag == &ticket_tag ? found : nullptr;
}

// Once, even when called again by hand through the debug library.
int collect_ticket(lua_State* state) {
  if (ticket* found = find_ticket(state, 1); found != nullptr && found->who != nullptr) {
    found->who = nullptr;
    found->owner.~weak_ptr();
  }
  return 0;
}

void push_registry_table(lua_State* state, const char* key) {
  if (lua_getfield(state, LUA_REGISTRYINDEX, key) != LUA_TTABLE) {
    luaL_error(state, "the table %s has been replaced in the registry", key);
  }
}

// Pushes the ticket of `e`, made when it has none.
void push_ticket(lua_State* state, const entity& e) {
  push_registry_table(state, every_ticket);
  lua_rawgetp(state, -1, &e);
  if (const ticket* found = find_ticket(state, -1); found != nullptr && found->who == &e) {
    lua_remove(state, -2);
    return;
  }
  lua_pop(state, 1);
  if (luaL_getmetatable(state, ticket_class) != LUA_TTABLE) {
    luaL_error(state, "the metatable of %s has been replaced in the registry", ticket_class);
  }
  void* memory = lua_newuserdatauv(state, sizeof(ticket), 1);
  new (memory) ticket{&ticket_tag, nullptr, &e, e.weak_from_this()};
  lua_insert(state, -2);
  lua_setmetatable(state, -2);
  lua_pushvalue(state, -1);
  lua_rawsetp(state, -3, &e);
  lua_remove(state, -2);
}
} // namespace

void register_entity_data(lua_State* state) {
  lua_newtable(state);
  lua_setfield(state, LUA_REGISTRYINDEX, listed_ticket);
  lua_newtable(state);
  lua_newtable(state);
  lua_pushliteral(state, "v");
  lua_setfield(state, -2, "__mode");
  lua_setmetatable(state, -2);
  lua_setfield(state, LUA_REGISTRYINDEX, every_ticket);

  luaL_newmetatable(state, ticket_class);
  lua_pushcfunction(state, collect_ticket);
  lua_setfield(state, -2, "__gc");
  lua_pushboolean(state, 0);
  lua_setfield(state, -2, "__metatable");
  lua_pop(state, 1);
}

void push_data(lua_State* state, int self, const entity& e) {
  // Every access after the first through this object: its own ticket's table.
  if (lua_getiuservalue(state, self, 1) == LUA_TUSERDATA) {
    if (const ticket* found = find_ticket(state, -1); found != nullptr && found->who == &e) {
      if (lua_getiuservalue(state, -1, 1) == LUA_TTABLE) {
        lua_remove(state, -2);
        return;
      }
      lua_pop(state, 1);
    }
  }
  lua_pop(state, 1);

  push_ticket(state, e);
  if (lua_getiuservalue(state, -1, 1) != LUA_TTABLE) {
    lua_pop(state, 1);
    lua_newtable(state);
    lua_pushvalue(state, -1);
    lua_setiuservalue(state, -3, 1);
  }
  if (e.listed()) {
    push_registry_table(state, listed_ticket);
    lua_pushvalue(state, -3);
    lua_rawsetp(state, -2, &e);
    lua_pop(state, 1);
  }
  lua_pushvalue(state, -2);
  lua_setiuservalue(state, self, 1);
  lua_remove(state, -2);
}

void forget_data(lua_State* state, const entity& e) {
  push_registry_table(state, listed_ticket);
  lua_pushnil(state);
  lua_rawsetp(state, -2, &e);
  lua_pop(state, 1);
}

} // namespace script
