/*
 * Takes the shape arguments of an entity from the Lua stack, where slot 1 is the entity itself and
 * the numbers start at slot 2. Each shape treats an absent thickness its own way: the rectangle
 * has a separate overload, the circle receives the empty optional, and the line falls back to 1.
 */
#include "script/shapes_api.hpp"

#include "script/binding.hpp"
#include "script/conversions.hpp"
#include "world/entity.hpp"

#include <optional>

namespace script {
namespace {
// No value or nil is none; anything else converts like x.
std::optional<int> optional_int(lua_State* state, int index) {
  if (lua_isnoneornil(state, index)) {
    return std::nullopt;
  }
  return to_int(state, index);
}
} // namespace

int set_rect(lua_State* state) {
  entity& e = receiver<entity>(state, "set_rect");
  const int width = to_int(state, 2);
  const int height = to_int(state, 3);
  // Tests whether a thickness was given, not its value: 0 still takes this branch.
  if (const std::optional<int> thickness = optional_int(state, 4)) {
    e.set_rect(width, height, *thickness);
  } else {
    e.set_rect(width, height);
  }
  return 0;
}

int set_circle(lua_State* state) {
  entity& e = receiver<entity>(state, "set_circle");
  const int radius = to_int(state, 2);
  e.set_circle(radius, optional_int(state, 3));
  return 0;
}

int set_line(lua_State* state) {
  entity& e = receiver<entity>(state, "set_line");
  const int dx = to_int(state, 2);
  const int dy = to_int(state, 3);
  e.set_line(dx, dy, optional_int(state, 4).value_or(1));
  return 0;
}

} // namespace script
