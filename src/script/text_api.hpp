// text_api: the Entity fields beyond the core API that lay out its text (wrap, align,
// line_spacing, direction, script) and the enumerations TextAlign and TextDirection.
#pragma once

#include <lua.h>

class entity;

namespace script {
int get_wrap(lua_State* state, entity& e);
void set_wrap(lua_State* state, entity& e, int value);
int get_align(lua_State* state, entity& e);
void set_align(lua_State* state, entity& e, int value);
int get_line_spacing(lua_State* state, entity& e);
void set_line_spacing(lua_State* state, entity& e, int value);
int get_direction(lua_State* state, entity& e);
void set_direction(lua_State* state, entity& e, int value);
int get_script(lua_State* state, entity& e);
void set_script(lua_State* state, entity& e, int value);

} // namespace script
