// The table hangs from a ticket, a small userdata naming its entity. A registry table with weak
// keys (an ephemeron table) gives each Entity object that has asked for the data its ticket, so
// that the object holds the ticket as the collector sees it, and the objects themselves stay as
// small as before. Two more find the ticket from the entity's address: one with weak values for
// every entity, and one holding the tickets of the entities in the game, whose data must outlast
// the script's objects (the entity may be handed to the script again as a new object, by its
// callback or a query). Destroying the entity drops that hold; entities that leave the game
// otherwise (a lifetime that ran out) have theirs dropped by a sweep. What holds the table is then
// only Lua values the collector sees: the table may hold the entity's objects and their callbacks
// may hold the table, and once the script lets go a collection frees all of it. The ticket's
// weak_ptr keeps the entity's memory (not the entity) while the ticket lives, so no later entity
// takes the address and finds a table that is not its own.
#include "script/entitydata.hpp"

#include "script/context.hpp"

#include "world/entity.hpp"

#include <algorithm>
#include <lauxlib.h>
#include <memory>
#include <new>
#include <vector>

namespace script {
namespace {
constexpr const char* ticket_class = "lunette.entity data ticket";
// The registry's tables, by the addresses of their names: the ticket of each Entity object, of
// every entity, and of each entity in the game.
constexpr const char* of_object = "entity data by object";
constexpr const char* of_entity = "entity data by entity";
constexpr const char* of_listed = "entity data of the entities in the game";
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

void push_registry_table(lua_State* state, const char* const& key) {
  if (lua_rawgetp(state, LUA_REGISTRYINDEX, &key) != LUA_TTABLE) {
    luaL_error(state, "the table of %s has been replaced in the registry", key);
  }
}

// A new table under `key` in the registry, weak as `mode` says when there is one.
void make_registry_table(lua_State* state, const char* const& key, const char* mode) {
  lua_newtable(state);
  if (mode != nullptr) {
    lua_newtable(state);
    lua_pushstring(state, mode);
    lua_setfield(state, -2, "__mode");
    lua_setmetatable(state, -2);
  }
  lua_rawsetp(state, LUA_REGISTRYINDEX, &key);
}

// Pushes the ticket of `e`, made when it has none.
void push_ticket(lua_State* state, const entity& e) {
  push_registry_table(state, of_entity);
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
// Whether nothing need hold the data of the ticket's entity: it has left the game, or is gone.
bool left_the_game(const ticket* t) {
  if (t == nullptr || t->who == nullptr) {
    return true;
  }
  const auto owner = t->owner.lock();
  return !owner || !owner->listed();
}

// Drops the holds of the entities that left the game without Engine:destroy, which alone tells
// (a lifetime that ran out), given the table of holds on top. Run once the holds have doubled
// since the last sweep, so that each costs a constant share of the sweeps and those left behind
// stay fewer than the ones in the game, or than the first bound.
void sweep(lua_State* state) {
  std::vector<const void*> gone;
  size_t kept = 0;
  lua_pushnil(state);
  while (lua_next(state, -2) != 0) {
    if (lua_type(state, -2) == LUA_TLIGHTUSERDATA && left_the_game(find_ticket(state, -1))) {
      gone.push_back(lua_touserdata(state, -2));
    } else {
      ++kept;
    }
    lua_pop(state, 1);
  }
  for (const void* key : gone) {
    lua_pushnil(state);
    lua_rawsetp(state, -2, key);
  }
  context& c = context_of(state);
  c.data_held = kept;
  c.data_sweep_at = std::max<size_t>(256, 2 * kept);
}
} // namespace

void register_entity_data(lua_State* state) {
  make_registry_table(state, of_object, "k");
  make_registry_table(state, of_entity, "v");
  make_registry_table(state, of_listed, nullptr);

  luaL_newmetatable(state, ticket_class);
  lua_pushcfunction(state, collect_ticket);
  lua_setfield(state, -2, "__gc");
  lua_pushboolean(state, 0);
  lua_setfield(state, -2, "__metatable");
  lua_pop(state, 1);
}

void push_data(lua_State* state, int self, const entity& e) {
  push_registry_table(state, of_object);
  lua_pushvalue(state, self);
  // Every access after the first through this object: its own ticket's table.
  if (lua_rawget(state, -2) == LUA_TUSERDATA) {
    if (const ticket* found = find_ticket(state, -1); found != nullptr && found->who == &e) {
      if (lua_getiuservalue(state, -1, 1) == LUA_TTABLE) {
        lua_replace(state, -3);
        lua_pop(state, 1);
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
    push_registry_table(state, of_listed);
    if (lua_rawgetp(state, -1, &e) == LUA_TNIL) {
      context& c = context_of(state);
      if (++c.data_held >= c.data_sweep_at) {
        lua_pushvalue(state, -2);
        sweep(state);
        lua_pop(state, 1);
      }
    }
    lua_pop(state, 1);
    lua_pushvalue(state, -3);
    lua_rawsetp(state, -2, &e);
    lua_pop(state, 1);
  }
  // Objects, ticket, data.
  lua_pushvalue(state, self);
  lua_pushvalue(state, -3);
  lua_rawset(state, -5);
  lua_replace(state, -3);
  lua_pop(state, 1);
}

void forget_data(lua_State* state, const entity& e) {
  push_registry_table(state, of_listed);
  if (lua_rawgetp(state, -1, &e) != LUA_TNIL) {
    context& c = context_of(state);
    c.data_held -= c.data_held > 0 ? 1 : 0;
  }
  lua_pop(state, 1);
  lua_pushnil(state);
  lua_rawsetp(state, -2, &e);
  lua_pop(state, 1);
}

} // namespace script
