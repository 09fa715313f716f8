/*
 * Builds the script API in a Lua state: first it ties the state to its context, then it runs the
 * binding units one by one. It also joins the field lists of points, entities and cameras into
 * one.
 */
#include "script/api.hpp"

#include "script/binding.hpp"
#include "script/physics_api.hpp"

namespace script {

void register_api(lua_State* state, context& api) {
  // Lua starts a new coroutine's extra space as a copy of the main thread's, so the context
  // pointer stored there reaches each coroutine made afterwards. The registry keeps the main
  // thread alive after the pop.
  lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
  lua_State* main = lua_tothread(state, -1);
  lua_pop(state, 1);
  api.main = main;
  *static_cast<context**>(lua_getextraspace(main)) = &api;
  register_enumerations(state);
  register_point(state);
  register_enginefactory(state);
  register_engine(state);
  register_entity(state);
  register_sleep(state);
  register_input_enumerations(state);
  register_input_events(state);
  register_motion(state);
  register_save(state);
  register_quiet(state);
  register_view(state);
  register_overlap(state);
  register_text_enumerations(state);
  register_physics(state);
}

std::vector<std::pair<std::string_view, std::string_view>> fields() {
  auto names = point_fields();
  for (const auto& name : entity_fields()) {
    names.push_back(name);
  }
  for (const auto& name : camera_fields()) {
    names.push_back(name);
  }
  return names;
}

} // namespace script
