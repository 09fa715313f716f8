// view_api: the engine's members for the camera, the logical size and the window at run time,
// registered with the other Engine members (engine_api.cpp), and the Camera class.
#pragma once

#include <lua.h>

namespace script {

int camera_of(lua_State* state);
int set_logical_size(lua_State* state);
int logical_size(lua_State* state);
int set_integer_scale(lua_State* state);
int is_integer_scale(lua_State* state);
int set_filter(lua_State* state);
int filter(lua_State* state);
int window_size(lua_State* state);
int set_window_size(lua_State* state);
int set_window_fullscreen(lua_State* state);
int is_fullscreen(lua_State* state);
int set_window_title(lua_State* state);
int window_title(lua_State* state);

} // namespace script
