// shapes_api: the Entity members that show circles, lines and outlined rectangles, registered
// with the other Entity members (entity_api.cpp).
#pragma once

#include <lua.h>

namespace script {

// e:set_rect(width, height, thickness): the outline; without a thickness, the filled rectangle.
int set_rect(lua_State* state);
// e:set_circle(radius[, thickness]): filled without a thickness.
int set_circle(lua_State* state);
// e:set_line(dx, dy[, thickness]): 1 pixel thick without one.
int set_line(lua_State* state);

} // namespace script
