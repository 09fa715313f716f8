// physics_api: the World, Body and Joint classes and the BodyType enumeration, beyond the core
// API: Box2D worlds whose bodies move entities.
#pragma once

#include "script/binding.hpp"

#include <lua.h>
#include <memory>

class world;
class body;
class joint;

namespace script {

template <> struct bound<world> {
  static constexpr const char* name = "World";
  using holder = std::shared_ptr<world>;
};
template <> struct bound<body> {
  static constexpr const char* name = "Body";
  using holder = std::shared_ptr<body>;
};
template <> struct bound<joint> {
  static constexpr const char* name = "Joint";
  using holder = std::shared_ptr<joint>;
};

void register_physics(lua_State* state);
// Engine:new_world(gravity_x, gravity_y, scale).
int new_world(lua_State* state);

} // namespace script
