// api: the script API's globals, registered in the order of the API reference.
#pragma once

#include "script/context.hpp"

#include <lua.h>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace script {

// Defines Flip, KeyEvent, Point, EngineFactory, Engine, Entity and sleep, in that order, then the
// enumerations Key, MouseButton and Input, in an open interpreter. Must be called on the
// interpreter's main thread, before any coroutine is made. `api` keeps what the API needs of the
// interpreter, and must outlive it.
void register_api(lua_State* state, context& api);

// Every field of every class, as {class, field}: the members no class table lists.
std::vector<std::pair<std::string_view, std::string_view>> fields();

// One per binding unit, called by register_api.
void register_enumerations(lua_State* state);
void register_point(lua_State* state);
void register_enginefactory(lua_State* state);
void register_engine(lua_State* state);
void register_entity(lua_State* state);
void register_sleep(lua_State* state);
void register_input_enumerations(lua_State* state);
void register_input_events(lua_State* state);
// Beyond the core API: native motion and particles, members of Entity and their enumerations.
void register_motion(lua_State* state);
// Save, set_quiet and is_quiet (beyond the core API).
void register_save(lua_State* state);
void register_quiet(lua_State* state);
// require from the game tree, for games run by their path or carried by the program.
void register_tree_modules(lua_State* state);
// Adds the overlap queries' members to Engine and Entity.
void register_overlap(lua_State* state);
void register_text_enumerations(lua_State* state);
// A read-only global table of named integers.
void define_enumeration(lua_State* state, const char* name,
                        std::span<const std::pair<const char*, int>> values);
std::vector<std::pair<std::string_view, std::string_view>> point_fields();
std::vector<std::pair<std::string_view, std::string_view>> entity_fields();
// The camera, the logical size and the window at run time: Camera and Filter.
void register_view(lua_State* state);
std::vector<std::pair<std::string_view, std::string_view>> camera_fields();

} // namespace script
