// Overlap queries, beyond the core API: hit shapes and groups on Entity, and on Engine which
// entities lie at a point, in a rectangle, along a segment, over an entity, or over each other.
// One index per engine, made at the first use, so that a game that asks nothing pays nothing.
#include "engine/engine.hpp"
#include "platform/failure.hpp"
#include "resources/resourcemanager.hpp"
#include "world/entity.hpp"
#include "world/overlap.hpp"

#include "script/api.hpp"
#include "script/binding.hpp"
#include "script/conversions.hpp"
#include "script/entity_api.hpp"

#include <cmath>
#include <fmt/format.h>
#include <lauxlib.h>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace script {
namespace {
// Coordinates a query takes, either way from 0: far past any entity, near enough that the
// arithmetic of the tests stays exact to a small fraction of a pixel.
constexpr double max_coordinate = 1099511627776.0; // 2^40
constexpr int32_t max_group = std::numeric_limits<int32_t>::max();

// The indexes of the interpreter's engines, by the resource manager an engine shares with its
// entities; kept in the registry.
struct indexes {
  struct one {
    const void* owner;
    std::shared_ptr<overlapindex> index;
  };
  std::vector<one> all;

  one& of(const void* owner) {
    for (one& each : all) {
      if (each.owner == owner) {
        return each;
      }
    }
    all.push_back({owner, std::make_shared<overlapindex>()});
    return all.back();
  }
};

indexes& indexes_of(lua_State* state) {
  std::shared_ptr<void>& kept = context_of(state).overlaps;
  if (!kept) {
    kept = std::make_shared<indexes>();
  }
  return *static_cast<indexes*>(kept.get());
}

// The engine's index, told which frame runs: the clock's delta is 0 only before the first.
overlapindex& index_of_engine(lua_State* state, engine& e) {
  overlapindex& index = *indexes_of(state).of(&e.resourcemanager()).index;
  index.set_frame(e.delta() > 0 ? std::optional<double>(e.elapsed()) : std::nullopt);
  return index;
}

std::string number_text(double v) {
  return std::isnan(v) ? std::string("nan") : fmt::format("{}", v);
}

// A coordinate of a query: a finite number within max_coordinate.
double to_coordinate(lua_State* state, int index, const char* call) {
  const double v = to_double(state, index);
  if (!(std::abs(v) <= max_coordinate)) {
    throw failure::error(call, "coordinate out of range",
                         fmt::format("{}, expected a number from {} to {}", number_text(v),
                                     -max_coordinate, max_coordinate));
  }
  return v;
}

// A group: 1 and up; with `optional`, none or nil is every group (0).
int32_t to_group(lua_State* state, int index, const char* call, bool optional) {
  if (optional && lua_isnoneornil(state, index)) {
    return 0;
  }
  const int32_t group = to_int(state, index);
  if (group < 1) {
    throw failure::error(call, "group out of range",
                         fmt::format("{}, expected 1 to {}", group, max_group));
  }
  return group;
}

// The handles results give, by entity, weakly: while the script holds the handle it gave
// set_hit_group, a result is that very value, so that a table keyed by it finds its entry. In the
// registry, which the debug library reaches: made again whenever it is no table.
const char handles_key = 0;

void push_handles(lua_State* state) {
  if (lua_rawgetp(state, LUA_REGISTRYINDEX, &handles_key) == LUA_TTABLE) {
    return;
  }
  lua_pop(state, 1);
  lua_newtable(state);
  lua_createtable(state, 0, 1);
  lua_pushliteral(state, "v");
  lua_setfield(state, -2, "__mode");
  lua_setmetatable(state, -2);
  lua_pushvalue(state, -1);
  lua_rawsetp(state, LUA_REGISTRYINDEX, &handles_key);
}

// No collection while results are made: no finalizer runs, so none can free an entity found.
class collector_pause {
public:
  explicit collector_pause(lua_State* state)
      : state_(state), running_(lua_gc(state, LUA_GCISRUNNING) == 1) {
    if (running_) {
      lua_gc(state_, LUA_GCSTOP);
    }
  }
  ~collector_pause() {
    if (running_) {
      lua_gc(state_, LUA_GCRESTART);
    }
  }
  collector_pause(const collector_pause&) = delete;
  collector_pause& operator=(const collector_pause&) = delete;

private:
  lua_State* state_;
  bool running_;
};

// Pushes the cached handle of `e`, else a new one, cached from now on; the handles' table is at
// `handles`.
void push_handle(lua_State* state, int handles, entity* e) {
  lua_rawgetp(state, handles, e);
  const object<entity>* cached = find<entity>(state, -1);
  if (cached != nullptr && cached->held.get() == e) {
    return;
  }
  lua_pop(state, 1);
  push(state, e->shared_from_this());
  lua_pushvalue(state, -1);
  lua_rawsetp(state, handles, e);
}

// The found entities as an array.
void push_found(lua_State* state, const std::vector<entity*>& found) {
  const collector_pause paused(state);
  push_handles(state);
  const int handles = lua_gettop(state);
  lua_createtable(state, static_cast<int>(found.size()), 0);
  for (size_t i = 0; i < found.size(); ++i) {
    push_handle(state, handles, found[i]);
    lua_rawseti(state, -2, static_cast<lua_Integer>(i + 1));
  }
}

overlapindex& index_of_entity(lua_State* state, const entity& e) {
  return *indexes_of(state).of(e.resources()).index;
}

int set_hit_group(lua_State* state) {
  entity& e = receiver<entity>(state, "set_hit_group");
  const int32_t group = to_group(state, 2, "Entity.set_hit_group", true);
  index_of_entity(state, e).set_group(e.shared_from_this(), group);
  if (group != 0) {
    push_handles(state);
    lua_pushvalue(state, 1);
    lua_rawsetp(state, -2, &e);
  }
  return 0;
}

int hit_group(lua_State* state) {
  const entity& e = receiver<entity>(state, "hit_group");
  if (const int32_t group = index_of_entity(state, e).group_of(e); group != 0) {
    lua_pushinteger(state, group);
  } else {
    lua_pushnil(state);
  }
  return 1;
}

int set_hit_circle(lua_State* state) {
  entity& e = receiver<entity>(state, "set_hit_circle");
  std::optional<double> radius;
  if (!lua_isnoneornil(state, 2)) {
    radius = to_double(state, 2);
    if (!(*radius >= 0 && *radius <= overlapindex::max_radius)) {
      throw failure::error("Entity.set_hit_circle", "radius out of range",
                           fmt::format("{}, expected a number from 0 to {}", number_text(*radius),
                                       overlapindex::max_radius));
    }
  }
  index_of_entity(state, e).set_radius(e.shared_from_this(), radius);
  return 0;
}

int hit_circle(lua_State* state) {
  const entity& e = receiver<entity>(state, "hit_circle");
  if (const std::optional<double> radius = index_of_entity(state, e).radius_of(e)) {
    lua_pushnumber(state, *radius);
  } else {
    lua_pushnil(state);
  }
  return 1;
}

// Destroyed entities overlap nothing, and no entity overlaps itself.
int overlaps(lua_State* state) {
  entity& e = receiver<entity>(state, "overlaps");
  const std::shared_ptr<entity>& other = shared<entity>(state, 2, "Entity", "overlaps");
  const bool touching =
      &e != other.get() && e.listed() && other->listed() &&
      overlap(index_of_entity(state, e).area_of(e), index_of_entity(state, *other).area_of(*other));
  lua_pushboolean(state, touching);
  return 1;
}

int query_point(lua_State* state) {
  engine& e = receiver<engine>(state, "query_point");
  const char* call = "Engine.query_point";
  const double x = to_coordinate(state, 2, call);
  const double y = to_coordinate(state, 3, call);
  push_found(state, index_of_engine(state, e).at_point(x, y, to_group(state, 4, call, true)));
  return 1;
}

int query_rect(lua_State* state) {
  engine& e = receiver<engine>(state, "query_rect");
  const char* call = "Engine.query_rect";
  const double x = to_coordinate(state, 2, call);
  const double y = to_coordinate(state, 3, call);
  const double width = to_double(state, 4);
  const double height = to_double(state, 5);
  if (!(width >= 0 && height >= 0 && width <= 2 * max_coordinate && height <= 2 * max_coordinate)) {
    throw failure::error(call, "rectangle size out of range",
                         fmt::format("{}x{}, expected 0 to {} each", number_text(width),
                                     number_text(height), 2 * max_coordinate));
  }
  const int32_t group = to_group(state, 6, call, true);
  push_found(state, index_of_engine(state, e).in_area(hitarea::rectangle(x, y, width, height),
                                                      group, nullptr));
  return 1;
}

int query_segment(lua_State* state) {
  engine& e = receiver<engine>(state, "query_segment");
  const char* call = "Engine.query_segment";
  const double x1 = to_coordinate(state, 2, call);
  const double y1 = to_coordinate(state, 3, call);
  const double x2 = to_coordinate(state, 4, call);
  const double y2 = to_coordinate(state, 5, call);
  const int32_t group = to_group(state, 6, call, true);
  push_found(state, index_of_engine(state, e).on_segment(x1, y1, x2, y2, group));
  return 1;
}

// The entities over `of`, which is never among them; a destroyed one is over none.
int query_entity(lua_State* state) {
  engine& e = receiver<engine>(state, "query_entity");
  const std::shared_ptr<entity>& of = shared<entity>(state, 2, "Engine", "query_entity");
  const int32_t group = to_group(state, 3, "Engine.query_entity", true);
  overlapindex& index = index_of_engine(state, e);
  if (!of->listed()) {
    lua_newtable(state);
    return 1;
  }
  push_found(state, index.in_area(index_of_entity(state, *of).area_of(*of), group, of.get()));
  return 1;
}

int query_pairs(lua_State* state) {
  engine& e = receiver<engine>(state, "query_pairs");
  const int32_t first = to_group(state, 2, "Engine.query_pairs", false);
  const int32_t second = to_group(state, 3, "Engine.query_pairs", false);
  const auto found = index_of_engine(state, e).pairs(first, second);
  const collector_pause paused(state);
  push_handles(state);
  const int handles = lua_gettop(state);
  lua_createtable(state, static_cast<int>(found.size()), 0);
  for (size_t i = 0; i < found.size(); ++i) {
    lua_createtable(state, 2, 0);
    push_handle(state, handles, found[i].first);
    lua_rawseti(state, -2, 1);
    push_handle(state, handles, found[i].second);
    lua_rawseti(state, -2, 2);
    lua_rawseti(state, -2, static_cast<lua_Integer>(i + 1));
  }
  return 1;
}

constexpr luaL_Reg entity_members[] = {{"set_hit_group", guarded<set_hit_group>},
                                       {"hit_group", guarded<hit_group>},
                                       {"set_hit_circle", guarded<set_hit_circle>},
                                       {"hit_circle", guarded<hit_circle>},
                                       {"overlaps", guarded<overlaps>},
                                       {nullptr, nullptr}};
constexpr luaL_Reg engine_members[] = {
    {"query_point", guarded<query_point>},     {"query_rect", guarded<query_rect>},
    {"query_segment", guarded<query_segment>}, {"query_entity", guarded<query_entity>},
    {"query_pairs", guarded<query_pairs>},     {nullptr, nullptr}};

// Into the class table that the global names, each member with it as its upvalue, as the
// class's own members have.
void add_members(lua_State* state, const char* cls, const luaL_Reg* members) {
  lua_getglobal(state, cls);
  lua_pushvalue(state, -1);
  luaL_setfuncs(state, members, 1);
  lua_pop(state, 1);
}
} // namespace

void register_overlap(lua_State* state) {
  add_members(state, "Entity", entity_members);
  add_members(state, "Engine", engine_members);
}

} // namespace script
