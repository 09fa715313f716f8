// text_api: the Entity fields beyond the core API that lay out its text (wrap, align,
// line_spacing, direction, script), for the Entity field table. Defined here with internal
// linkage, as that table's other accessors are, so that it tells at compile time which ones it
// has; TextAlign and TextDirection are registered by text_api.cpp.
#pragma once

#include "graphics/textstyle.hpp"
#include "platform/failure.hpp"
#include "script/conversions.hpp"
#include "world/entity.hpp"

#include <fmt/format.h>
#include <lua.h>
#include <string>
#include <utility>

namespace script {
namespace {
template <typename F> void restyle(entity& e, F&& change) {
  textstyle style = e.get_text_style();
  change(style);
  e.set_text_style(style);
}

// A value of an enumeration of `count` values from 0; nil is 0.
template <typename E>
E to_enumerated(lua_State* state, int value, int count, const char* call, const char* what) {
  if (lua_isnil(state, value)) {
    return E{};
  }
  const int32_t n = to_int(state, value);
  if (n < 0 || n >= count) {
    throw failure::error(call, what, fmt::format("{}, expected 0 to {}", n, count - 1));
  }
  return static_cast<E>(n);
}

int get_wrap(lua_State* state, entity& e) {
  lua_pushinteger(state, e.get_text_style().wrap);
  return 1;
}

void set_wrap(lua_State* state, entity& e, int value) {
  const int32_t wrap = lua_isnil(state, value) ? 0 : to_int(state, value);
  restyle(e, [&](textstyle& s) { s.wrap = wrap; });
}

int get_align(lua_State* state, entity& e) {
  lua_pushinteger(state, static_cast<int>(e.get_text_style().align));
  return 1;
}

void set_align(lua_State* state, entity& e, int value) {
  const auto align =
      to_enumerated<textstyle::alignment>(state, value, 4, "Entity.align", "unknown alignment");
  restyle(e, [&](textstyle& s) { s.align = align; });
}

int get_line_spacing(lua_State* state, entity& e) {
  lua_pushnumber(state, e.get_text_style().line_spacing);
  return 1;
}

void set_line_spacing(lua_State* state, entity& e, int value) {
  const double spacing = lua_isnil(state, value) ? 1.0 : to_double(state, value);
  restyle(e, [&](textstyle& s) { s.line_spacing = spacing; });
}

int get_direction(lua_State* state, entity& e) {
  lua_pushinteger(state, static_cast<int>(e.get_text_style().dir));
  return 1;
}

void set_direction(lua_State* state, entity& e, int value) {
  const auto dir =
      to_enumerated<textstyle::direction>(state, value, 3, "Entity.direction", "unknown direction");
  restyle(e, [&](textstyle& s) { s.dir = dir; });
}

int get_script(lua_State* state, entity& e) {
  const std::string& script = e.get_text_style().script;
  if (script.empty()) {
    lua_pushnil(state);
  } else {
    lua_pushlstring(state, script.data(), script.size());
  }
  return 1;
}

void set_script(lua_State* state, entity& e, int value) {
  std::string script = lua_isnil(state, value) ? std::string() : to_string(state, value);
  if (lua_isnil(state, value) || !script.empty()) {
    restyle(e, [&](textstyle& s) { s.script = std::move(script); });
  } else {
    throw failure::error("Entity.script", "unknown script",
                         "'', expected 4 letters such as 'Arab', or nil");
  }
}
} // namespace
} // namespace script
