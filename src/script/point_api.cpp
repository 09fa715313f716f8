// Point: a pair of integers, held by value in its object.
#include "platform/fixedtext.hpp"
#include "script/api.hpp"
#include "script/binding.hpp"
#include "script/conversions.hpp"
#include "world/point.hpp"

namespace script {
namespace {
// Point.new(x, y), or Point:new(x, y): exactly two arguments after the class table.
int create(lua_State* state) {
  const int first = lua_rawequal(state, 1, lua_upvalueindex(1)) ? 2 : 1;
  if (lua_gettop(state) - first + 1 != 2) {
    return luaL_error(state, fixedtext::no_matching_call);
  }
  push_new<point>(state, to_int(state, first), to_int(state, first + 1));
  return 1;
}

constexpr field<point> field_table[] = {
    {"x",
     [](lua_State* state, point& p) {
       lua_pushinteger(state, p.x());
       return 1;
     },
     [](lua_State* state, point& p, int value) { p.set_x(to_int(state, value)); }},
    {"y",
     [](lua_State* state, point& p) {
       lua_pushinteger(state, p.y());
       return 1;
     },
     [](lua_State* state, point& p, int value) { p.set_y(to_int(state, value)); }},
};

// Point.x read from the class table: a field of objects, not of the class.
int class_index(lua_State* state) {
  const std::string_view key = key_of(state);
  for (const auto& f : field_table) {
    if (f.name == key) {
      wrong_receiver(state, 1, bound<point>::name, f.name.data(), form::field);
    }
  }
  lua_pushnil(state);
  return 1;
}

constexpr luaL_Reg members[] = {{"new", guarded<create>}, {nullptr, nullptr}};
constexpr luaL_Reg metamethods[] = {{"__index", guarded<index<point, field_table>>},
                                    {"__newindex", guarded<newindex<point, field_table>>},
                                    {nullptr, nullptr}};
} // namespace

void register_point(lua_State* state) {
  intern(state, field_table);
  define_class(state, {"Point", "point", members, metamethods, guarded<collect<point>>,
                       guarded<class_index>});
}

std::vector<std::pair<std::string_view, std::string_view>> point_fields() {
  return field_names<point>(field_table);
}

} // namespace script
