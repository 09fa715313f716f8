// World, Body, Joint: Box2D worlds whose bodies move entities, beyond the core API. Values in
// pixels, degrees and seconds, converted as the core's are; the physics units check their range.
#include "script/physics_api.hpp"

#include "engine/engine.hpp"
#include "physics/body.hpp"
#include "physics/checks.hpp"
#include "physics/joint.hpp"
#include "physics/world.hpp"
#include "world/entity.hpp"

#include "script/api.hpp"
#include "script/conversions.hpp"
#include "script/entity_api.hpp"

#include <fmt/format.h>
#include <lauxlib.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace script {
namespace {
// The registry's table of the Body object of each body, weak in its values: a body keeps one Lua
// object while any script holds it, so that it can key a table.
constexpr const char* bodies_key = "lunette.bodies";

// Leaves exactly one value on the stack in each case: nil for a null body, the cached object, or a
// new one that goes into the cache. Callers count on this when they store the result with
// lua_setfield or lua_rawseti, or pass it as one argument.
void push_body(lua_State* state, const std::shared_ptr<body>& b) {
  if (b == nullptr) {
    lua_pushnil(state);
    return;
  }
  // register_physics must have run by now: it puts the table under bodies_key, and the raw read
  // below needs a table there, not nil.
  lua_getfield(state, LUA_REGISTRYINDEX, bodies_key);
  // The key is the body's address as a light userdata. It keeps nothing alive, so an address alone
  // doesn't prove which body an entry belongs to.
  lua_rawgetp(state, -1, b.get());
  // One released by hand, or made for a body that lay at this address before, is not it.
  if (object<body>* found = find<body>(state, -1); found != nullptr && found->held == b) {
    // The stack holds the table and then the object; taking out the table leaves the object as the
    // result.
    lua_remove(state, -2);
    return;
  }
  // Drops the nil or the stale entry. The store below writes under the same address, so a stale
  // entry is replaced rather than kept beside the new one.
  lua_pop(state, 1);
  push_new<body>(state, b);
  lua_pushvalue(state, -1);
  // The table is at -3, the object at -2 and its copy at -1. The store pops the copy, and
  // lua_remove then takes the table from under the object that stays.
  lua_rawsetp(state, -3, b.get());
  lua_remove(state, -2);
}

// Tells a Lua function of each contact: phase ("begin" or "end"), body a, body b, the shapes'
// tags (nil for none), and the normal from a to b. The function sits in the registry until the
// world lets this go (replaced, or the world destroyed): the loop through a world the function
// captures ends there.
class luacontacts final : public contactobserver {
public:
  // Takes over `function`, a reference made by luaL_ref: the destructor gives it back, so the
  // caller must not release it too.
  luacontacts(lua_State* main, int function) : main_(main), function_(function) {}
  // Uses main_ while the object dies, so the Lua state must still be open when the last owner lets
  // go of it.
  ~luacontacts() override { luaL_unref(main_, LUA_REGISTRYINDEX, function_); }
  // A copy would hold the same reference number and release it a second time, when the registry
  // may already have given that slot to another value.
  luacontacts(const luacontacts&) = delete;
  luacontacts& operator=(const luacontacts&) = delete;

  // Runs the script's function on the main thread's stack, with the arguments pushed in the order
  // the script receives them. A change of order or number here changes the script's interface, and
  // the count given to lua_call must follow it.
  void on_contact(const contact& c) override {
    // The function and its seven arguments take 8 slots. The extra values push_body handles fit in
    // them: for body b, three are already there and it adds up to three. Room is asked for because
    // this runs from within the world, at whatever depth the main stack then has.
    lua_checkstack(main_, 8);
    lua_rawgeti(main_, LUA_REGISTRYINDEX, function_);
    lua_pushstring(main_, c.begins ? "begin" : "end");
    push_body(main_, c.a);
    push_body(main_, c.b);
    push_tag(c.tag_a);
    push_tag(c.tag_b);
    lua_pushnumber(main_, c.normal_x);
    lua_pushnumber(main_, c.normal_y);
    // Pops the function and its seven arguments and keeps no results, so the stack is back at its
    // earlier height and many contacts in a row don't fill it.
    lua_call(main_, 7, 0);
  }

private:
  // Passes the length along, so a tag with a zero byte inside reaches the script whole.
  void push_tag(const std::string& tag) {
    if (tag.empty()) {
      lua_pushnil(main_);
    } else {
      lua_pushlstring(main_, tag.data(), tag.size());
    }
  }

  // The main thread rather than the one that called on_contact: a coroutine may be finished and
  // collected long before the next contact comes.
  lua_State* main_;
  // The function's slot in the registry, which keeps the function from being collected while this
  // object lives.
  int function_;
};

// A number that must be one: nil or no value counts as `otherwise`, anything else converts as
// the core's numbers do.
double number_or(lua_State* state, int index, double otherwise) {
  // The test for nil comes first, so to_double sees only values that were really given.
  return lua_isnoneornil(state, index) ? otherwise : to_double(state, index);
}

// The shape's material and place from the options table at `index` (nil for none).
void read_options(lua_State* state, int index, const char* call, body::material& m,
                  body::placement& at) {
  // Without options `m` and `at` keep what they came with, so the defaults are those of the two
  // types. The same holds for each key the table lacks. `index` must count from the bottom of the
  // stack: the reads below push values, which would shift an index counted from the top.
  if (lua_isnoneornil(state, index)) {
    return;
  }
  if (!lua_istable(state, index)) {
    throw std::runtime_error(
        fmt::format("[{}] expected a table of options, got {}", call, type_name(state, index)));
  }
  // The current value of `into` serves as the fallback, so a missing key writes the default back
  // unchanged. lua_getfield honours an __index metamethod, so a script may share options through a
  // metatable.
  const auto number = [&](const char* key, double& into) {
    lua_getfield(state, index, key);
    into = number_or(state, -1, into);
    lua_pop(state, 1);
  };
  // Only nil means absent. A false given by the script is written, which lets it turn off a flag
  // whose default is on.
  const auto flag = [&](const char* key, bool& into) {
    lua_getfield(state, index, key);
    if (!lua_isnil(state, -1)) {
      into = to_bool(state, -1);
    }
    lua_pop(state, 1);
  };
  // Reads a whole number into a narrower integer. The value is tested as a double first, so 65536
  // for `mask` gives an error instead of wrapping to 0.
  const auto bits = [&](const char* key, auto& into, long lowest, long highest) {
    lua_getfield(state, index, key);
    if (!lua_isnil(state, -1)) {
      const double value = to_double(state, -1);
      // The range test is written negated so that NaN, which fails both comparisons, is refused.
      // It also comes first because converting a value that long can't hold is undefined. The
      // second test refuses fractions: 1.5 becomes 1, which differs from 1.5.
      if (!(value >= lowest && value <= highest) || value != static_cast<long>(value)) {
        throw std::runtime_error(
            fmt::format("[{}] {} out of range: {}, expected a whole number from {} to {}", call,
                        key, value, lowest, highest));
      }
      into = static_cast<std::remove_reference_t<decltype(into)>>(value);
    }
    lua_pop(state, 1);
  };
  // Options are read in this fixed order, so with several bad ones the first in this list is
  // reported. An error leaves `m` and `at` partly filled; shape() then drops both without adding
  // anything.
  number("density", m.density);
  number("friction", m.friction);
  number("restitution", m.restitution);
  flag("sensor", m.sensor);
  flag("one_way", m.one_way);
  // `category` and `mask` take the range of an unsigned 16-bit number, while `group` below takes
  // that of a signed one, -32768 to 32767, since a group may be negative.
  bits("category", m.category, 0, 0xffff);
  bits("mask", m.mask, 0, 0xffff);
  bits("group", m.group, -0x8000, 0x7fff);
  // Read by hand as it is the one text option; nil keeps the default tag.
  lua_getfield(state, index, "tag");
  if (!lua_isnil(state, -1)) {
    m.tag = to_string(state, -1);
  }
  lua_pop(state, 1);
  // The placement is read for each kind of shape, though only add_box and add_circle pass it on. A
  // value that doesn't convert is thus an error for a polygon or a chain as well.
  number("x", at.x);
  number("y", at.y);
  number("angle", at.angle);
}

// x1, y1, x2, y2... of the list at `index`, read raw: a list of numbers runs no script.
std::vector<double> read_points(lua_State* state, int index, const char* call) {
  // Gives the numbers flat, two for each point: {0, 0, 10, 0, 10, 10} gives six numbers for three
  // points. `index` must count from the bottom of the stack, since each element is pushed above
  // it.
  if (!lua_istable(state, index)) {
    throw std::runtime_error(
        fmt::format("[{}] expected a list of x, y numbers, got {}", call, type_name(state, index)));
  }
  const lua_Unsigned length = lua_rawlen(state, index);
  // The list counts numbers and the limit counts points, hence the factor 2. The test stands
  // before reserve, so an overlong table is refused before memory is taken for it.
  if (length > 2 * static_cast<lua_Unsigned>(physics::max_chain_points)) {
    throw std::runtime_error(fmt::format("[{}] too many points: {} numbers, at most {}", call,
                                         length, 2 * physics::max_chain_points));
  }
  std::vector<double> numbers;
  numbers.reserve(length);
  for (lua_Unsigned i = 1; i <= length; ++i) {
    // Lua lists start at 1, so element i lands at numbers[i - 1]. Popping each one keeps the stack
    // flat, however long the list is.
    lua_rawgeti(state, index, static_cast<lua_Integer>(i));
    numbers.push_back(to_double(state, -1));
    lua_pop(state, 1);
  }
  return numbers;
}

// The cast at the end relies on bodykind having the values 0 to 2. register_physics publishes
// those same values as BodyType, so a new kind needs a wider range here too, or scripts could name
// it but not use it.
bodykind to_kind(lua_State* state, int index, const char* call) {
  const int32_t kind = to_int(state, index);
  if (kind < 0 || kind > 2) {
    throw std::runtime_error(fmt::format(
        "[{}] body type out of range: {}, expected BodyType.static, kinematic or dynamic", call,
        kind));
  }
  return static_cast<bodykind>(kind);
}

// Engine.

} // namespace

// Stands outside the unnamed namespace and so can be linked from other units; it is in none of the
// member tables here. Gravity x and y are required, while the scale may be left out.
int new_world(lua_State* state) {
  engine& e = receiver<engine>(state, "new_world");
  auto w = std::make_shared<world>(to_double(state, 2), to_double(state, 3),
                                   number_or(state, 4, world::default_scale));
  // Must come before the next call, which moves `w` into the Lua object and leaves it empty. The
  // arguments were converted earlier, so a bad one throws before the engine is given a world.
  e.add_world(w);
  push_new<world>(state, std::move(w));
  return 1;
}

namespace {

// World.

int world_add_body(lua_State* state) {
  // Takes the entity and an optional body type; none or nil makes a dynamic body. The result goes
  // through push_body, so a later query or contact hands the script this same object while it
  // still holds it.
  world& w = receiver<world>(state, "add_body");
  const std::shared_ptr<entity>& e = shared<entity>(state, 2, "World", "add_body");
  const bodykind kind =
      lua_isnoneornil(state, 3) ? bodykind::dynamic : to_kind(state, 3, "World.add_body");
  push_body(state, w.add_body(e, kind));
  return 1;
}

int world_gravity(lua_State* state) {
  const world& w = receiver<world>(state, "gravity");
  lua_pushnumber(state, w.gravity_x());
  lua_pushnumber(state, w.gravity_y());
  return 2;
}

int world_set_gravity(lua_State* state) {
  // The receiver is checked before the arguments are converted, but C++ leaves the order of the
  // two conversions open: with both numbers bad, either may be the one reported. The other
  // one-line setters here work alike.
  receiver<world>(state, "set_gravity").set_gravity(to_double(state, 2), to_double(state, 3));
  return 0;
}

int world_scale(lua_State* state) {
  lua_pushnumber(state, receiver<world>(state, "scale").scale());
  return 1;
}

// Takes the function to call at each contact, or nil to stop. A world has one observer at a time,
// so a second call replaces the first function rather than adding to it.
int world_on_contact(lua_State* state) {
  world& w = receiver<world>(state, "on_contact");
  if (lua_isnoneornil(state, 2)) {
    w.set_observer(nullptr);
    return 0;
  }
  // Checked before the reference is taken.
  w.box2d("World.on_contact");
  // luaL_ref takes the value on top of the stack, so extra arguments must go first: on_contact(f,
  // 5) would otherwise register the 5.
  lua_settop(state, 2);
  const int function = luaL_ref(state, LUA_REGISTRYINDEX);
  // From here the observer owns the reference. It gets the main thread because `state` may be a
  // coroutine that won't outlive this call for long.
  w.set_observer(std::make_shared<luacontacts>(main_thread(state), function));
  return 0;
}

// Leaves one table on the stack. Each lua_setfield pops the value just pushed, so the table is at
// -2 for the next one; the 6 is a size hint that matches the fields set.
void push_hit(lua_State* state, const world::hit& h) {
  lua_createtable(state, 0, 6);
  push_body(state, h.body);
  lua_setfield(state, -2, "body");
  lua_pushnumber(state, h.x);
  lua_setfield(state, -2, "x");
  lua_pushnumber(state, h.y);
  lua_setfield(state, -2, "y");
  lua_pushnumber(state, h.normal_x);
  lua_setfield(state, -2, "normal_x");
  lua_pushnumber(state, h.normal_y);
  lua_setfield(state, -2, "normal_y");
  lua_pushnumber(state, h.fraction);
  lua_setfield(state, -2, "fraction");
}

// Serves both ray casts, which differ in the shape of their result: with `all` false it is a
// single hit or nil, with `all` true a list that is empty when nothing was hit. `member` is the
// name under which the receiver is checked.
int ray_cast(lua_State* state, const char* member, bool all) {
  const world& w = receiver<world>(state, member);
  const auto hits = w.ray_cast(to_double(state, 2), to_double(state, 3), to_double(state, 4),
                               to_double(state, 5), all);
  if (!all) {
    if (hits.empty()) {
      lua_pushnil(state);
    } else {
      push_hit(state, hits.front());
    }
    return 1;
  }
  lua_createtable(state, static_cast<int>(hits.size()), 0);
  for (size_t i = 0; i < hits.size(); ++i) {
    push_hit(state, hits[i]);
    // Moves from C++'s count to Lua's: hits[0] becomes element 1.
    lua_rawseti(state, -2, static_cast<lua_Integer>(i + 1));
  }
  return 1;
}

int world_ray_cast(lua_State* state) {
  return ray_cast(state, "ray_cast", false);
}

int world_ray_cast_all(lua_State* state) {
  return ray_cast(state, "ray_cast_all", true);
}

// Builds a list, empty when nothing was found, and returns 1, the number of Lua results, so that
// callers can return its value directly.
int push_bodies(lua_State* state, const std::vector<std::shared_ptr<body>>& found) {
  lua_createtable(state, static_cast<int>(found.size()), 0);
  for (size_t i = 0; i < found.size(); ++i) {
    push_body(state, found[i]);
    lua_rawseti(state, -2, static_cast<lua_Integer>(i + 1));
  }
  return 1;
}

int world_query(lua_State* state) {
  const world& w = receiver<world>(state, "query");
  const double x = to_double(state, 2);
  const double y = to_double(state, 3);
  // Scripts give a corner and a size, the world takes two corners: 10, 20, 30, 40 becomes 10, 20,
  // 40, 60.
  return push_bodies(state, w.query(x, y, x + to_double(state, 4), y + to_double(state, 5)));
}

int world_at_point(lua_State* state) {
  const world& w = receiver<world>(state, "at_point");
  return push_bodies(state, w.at_point(to_double(state, 2), to_double(state, 3)));
}

// The reference points into what the Lua object holds. It is good for the length of the call,
// while the argument stays on the stack, and must not be kept beyond it.
body& other_body(lua_State* state, int index, const char* member) {
  return *shared<body>(state, index, "World", member);
}

// Joints have no table like the bodies' one: each is wrapped once, when it is made, and no other
// function here hands a joint to the script.
int push_joint(lua_State* state, std::shared_ptr<joint> j) {
  push_new<joint>(state, std::move(j));
  return 1;
}

// After the two bodies come two numbers and a flag, at 4 to 6, the same layout as weld_joint. The
// receiver and both bodies are checked, in that order, before the numbers are converted.
int world_revolute_joint(lua_State* state) {
  world& w = receiver<world>(state, "revolute_joint");
  body& a = other_body(state, 2, "revolute_joint");
  body& b = other_body(state, 3, "revolute_joint");
  return push_joint(state,
                    w.revolute(a, b, to_double(state, 4), to_double(state, 5), to_bool(state, 6)));
}

int world_weld_joint(lua_State* state) {
  world& w = receiver<world>(state, "weld_joint");
  body& a = other_body(state, 2, "weld_joint");
  body& b = other_body(state, 3, "weld_joint");
  return push_joint(state,
                    w.weld(a, b, to_double(state, 4), to_double(state, 5), to_bool(state, 6)));
}

// Takes four numbers after the bodies, which moves the flag to 8; prismatic_joint has the same
// layout.
int world_distance_joint(lua_State* state) {
  world& w = receiver<world>(state, "distance_joint");
  body& a = other_body(state, 2, "distance_joint");
  body& b = other_body(state, 3, "distance_joint");
  return push_joint(state, w.distance(a, b, to_double(state, 4), to_double(state, 5),
                                      to_double(state, 6), to_double(state, 7), to_bool(state, 8)));
}

int world_prismatic_joint(lua_State* state) {
  world& w = receiver<world>(state, "prismatic_joint");
  body& a = other_body(state, 2, "prismatic_joint");
  body& b = other_body(state, 3, "prismatic_joint");
  return push_joint(state,
                    w.prismatic(a, b, to_double(state, 4), to_double(state, 5), to_double(state, 6),
                                to_double(state, 7), to_bool(state, 8)));
}

// Takes one body instead of two, so its numbers start at 3, and it has no flag.
int world_mouse_joint(lua_State* state) {
  world& w = receiver<world>(state, "mouse_joint");
  body& b = other_body(state, 2, "mouse_joint");
  return push_joint(state,
                    w.mouse(b, to_double(state, 3), to_double(state, 4), to_double(state, 5)));
}

int world_body_count(lua_State* state) {
  lua_pushinteger(state,
                  static_cast<lua_Integer>(receiver<world>(state, "body_count").body_count()));
  return 1;
}

int world_steps(lua_State* state) {
  lua_pushinteger(state, static_cast<lua_Integer>(receiver<world>(state, "steps").steps()));
  return 1;
}

int world_step(lua_State* state) {
  // Without an argument the world makes one step. The count is handed on as given, so its limits
  // are the world's to set.
  receiver<world>(state, "step").step(lua_isnoneornil(state, 2) ? 1 : to_int(state, 2));
  return 0;
}

int world_set_paused(lua_State* state) {
  receiver<world>(state, "set_paused").set_paused(to_bool(state, 2));
  return 0;
}

int world_is_paused(lua_State* state) {
  lua_pushboolean(state, receiver<world>(state, "is_paused").paused());
  return 1;
}

int world_destroy(lua_State* state) {
  // Empties the world but leaves the Lua object in place, so the script can still ask
  // is_destroyed, which reads the state this call sets.
  receiver<world>(state, "destroy").clear();
  return 0;
}

int world_is_destroyed(lua_State* state) {
  lua_pushboolean(state, receiver<world>(state, "is_destroyed").cleared());
  return 1;
}

// Each function goes through guarded, since they throw C++ exceptions while Lua calls them as
// plain C functions. A name here should match the one its function gives to receiver. The null
// pair marks the end for Lua and must stay last.
constexpr luaL_Reg world_members[] = {{"add_body", guarded<world_add_body>},
                                      {"gravity", guarded<world_gravity>},
                                      {"set_gravity", guarded<world_set_gravity>},
                                      {"scale", guarded<world_scale>},
                                      {"on_contact", guarded<world_on_contact>},
                                      {"ray_cast", guarded<world_ray_cast>},
                                      {"ray_cast_all", guarded<world_ray_cast_all>},
                                      {"query", guarded<world_query>},
                                      {"at_point", guarded<world_at_point>},
                                      {"revolute_joint", guarded<world_revolute_joint>},
                                      {"weld_joint", guarded<world_weld_joint>},
                                      {"distance_joint", guarded<world_distance_joint>},
                                      {"prismatic_joint", guarded<world_prismatic_joint>},
                                      {"mouse_joint", guarded<world_mouse_joint>},
                                      {"body_count", guarded<world_body_count>},
                                      {"steps", guarded<world_steps>},
                                      {"step", guarded<world_step>},
                                      {"set_paused", guarded<world_set_paused>},
                                      {"is_paused", guarded<world_is_paused>},
                                      {"destroy", guarded<world_destroy>},
                                      {"is_destroyed", guarded<world_is_destroyed>},
                                      {nullptr, nullptr}};

// Body.

template <typename F> int shape(lua_State* state, const char* member, int options, F&& add) {
  // The common path of the four add functions. They convert their own dimensions first, so a bad
  // size is reported before a bad receiver. `options` is the stack index of the options table,
  // which depends on how many arguments precede it.
  body& b = receiver<body>(state, member);
  const std::string call = fmt::format("Body.{}", member);
  body::material m;
  body::placement at;
  // All options are read before `add` runs, so a bad one leaves the body without the new shape.
  read_options(state, options, call.c_str(), m, at);
  add(b, call.c_str(), m, at);
  return 0;
}

// The lambda captures by reference, which holds because shape() calls it before returning and
// stores it nowhere.
int body_add_box(lua_State* state) {
  const double width = to_double(state, 2);
  const double height = to_double(state, 3);
  return shape(state, "add_box", 4,
               [&](body& b, const char* call, const body::material& m, const body::placement& at) {
                 b.add_box(call, width, height, at, m);
               });
}

int body_add_circle(lua_State* state) {
  const double radius = to_double(state, 2);
  return shape(state, "add_circle", 3,
               [&](body& b, const char* call, const body::material& m, const body::placement& at) {
                 b.add_circle(call, radius, at, m);
               });
}

int body_add_polygon(lua_State* state) {
  const auto points = read_points(state, 2, "Body.add_polygon");
  // The placement has no name in this lambda because it isn't used: the points themselves say
  // where the shape lies, so the options x, y and angle have no effect here.
  return shape(state, "add_polygon", 3,
               [&](body& b, const char* call, const body::material& m, const body::placement&) {
                 b.add_polygon(call, points, m);
               });
}

int body_add_chain(lua_State* state) {
  const auto points = read_points(state, 2, "Body.add_chain");
  // The loop flag takes the third argument, so the options move to the fourth, unlike add_polygon,
  // where they are the third.
  const bool loop = to_bool(state, 3);
  return shape(state, "add_chain", 4,
               [&](body& b, const char* call, const body::material& m, const body::placement&) {
                 b.add_chain(call, points, loop, m);
               });
}

int body_destroy(lua_State* state) {
  receiver<body>(state, "destroy").destroy();
  return 0;
}

int body_is_destroyed(lua_State* state) {
  lua_pushboolean(state, receiver<body>(state, "is_destroyed").destroyed());
  return 1;
}

int body_entity(lua_State* state) {
  // The script gets nil when the body has no entity to give, so it must test the result before
  // using it.
  if (auto e = receiver<body>(state, "entity").get_entity()) {
    push(state, std::move(e));
  } else {
    lua_pushnil(state);
  }
  return 1;
}

int body_position(lua_State* state) {
  const body& b = receiver<body>(state, "position");
  lua_pushnumber(state, b.x("Body.position"));
  lua_pushnumber(state, b.y("Body.position"));
  return 2;
}

int body_set_position(lua_State* state) {
  receiver<body>(state, "set_position")
      .set_position("Body.set_position", to_double(state, 2), to_double(state, 3));
  return 0;
}

int body_angle(lua_State* state) {
  lua_pushnumber(state, receiver<body>(state, "angle").angle("Body.angle"));
  return 1;
}

int body_set_angle(lua_State* state) {
  receiver<body>(state, "set_angle").set_angle("Body.set_angle", to_double(state, 2));
  return 0;
}

int body_velocity(lua_State* state) {
  // b2Vec2 holds floats, so the script sees single precision: a component stored as 0.1 arrives as
  // about 0.1000000015.
  const b2Vec2 v = receiver<body>(state, "velocity").velocity("Body.velocity");
  lua_pushnumber(state, v.x);
  lua_pushnumber(state, v.y);
  return 2;
}

int body_set_velocity(lua_State* state) {
  receiver<body>(state, "set_velocity")
      .set_velocity("Body.set_velocity", to_double(state, 2), to_double(state, 3));
  return 0;
}

int body_angular_velocity(lua_State* state) {
  lua_pushnumber(
      state, receiver<body>(state, "angular_velocity").angular_velocity("Body.angular_velocity"));
  return 1;
}

int body_set_angular_velocity(lua_State* state) {
  receiver<body>(state, "set_angular_velocity")
      .set_angular_velocity("Body.set_angular_velocity", to_double(state, 2));
  return 0;
}

int body_apply_force(lua_State* state) {
  body& b = receiver<body>(state, "apply_force");
  // The fourth argument alone picks the form: apply_force(3, 4) gives no point, apply_force(3, 4,
  // 10, 20) applies the force at 10, 20. Once the fourth is given the fifth is converted too; if
  // the fourth is nil, a fifth is ignored.
  if (lua_isnoneornil(state, 4)) {
    b.apply_force("Body.apply_force", to_double(state, 2), to_double(state, 3));
  } else {
    b.apply_force_at("Body.apply_force", to_double(state, 2), to_double(state, 3),
                     to_double(state, 4), to_double(state, 5));
  }
  return 0;
}

int body_apply_impulse(lua_State* state) {
  body& b = receiver<body>(state, "apply_impulse");
  // The same choice as in apply_force: a point counts only when its x is given.
  if (lua_isnoneornil(state, 4)) {
    b.apply_impulse("Body.apply_impulse", to_double(state, 2), to_double(state, 3));
  } else {
    b.apply_impulse_at("Body.apply_impulse", to_double(state, 2), to_double(state, 3),
                       to_double(state, 4), to_double(state, 5));
  }
  return 0;
}

int body_apply_torque(lua_State* state) {
  receiver<body>(state, "apply_torque").apply_torque("Body.apply_torque", to_double(state, 2));
  return 0;
}

int body_apply_angular_impulse(lua_State* state) {
  receiver<body>(state, "apply_angular_impulse")
      .apply_angular_impulse("Body.apply_angular_impulse", to_double(state, 2));
  return 0;
}

int body_mass(lua_State* state) {
  lua_pushnumber(state, receiver<body>(state, "mass").mass("Body.mass"));
  return 1;
}

int body_kind(lua_State* state) {
  // Gives the plain number, which a script can compare with the values of BodyType or hand back to
  // set_kind.
  lua_pushinteger(state, static_cast<int>(receiver<body>(state, "kind").kind("Body.kind")));
  return 1;
}

int body_set_kind(lua_State* state) {
  body& b = receiver<body>(state, "set_kind");
  b.set_kind("Body.set_kind", to_kind(state, 2, "Body.set_kind"));
  return 0;
}

int body_set_bullet(lua_State* state) {
  receiver<body>(state, "set_bullet").set_bullet("Body.set_bullet", to_bool(state, 2));
  return 0;
}

int body_is_bullet(lua_State* state) {
  lua_pushboolean(state, receiver<body>(state, "is_bullet").is_bullet("Body.is_bullet"));
  return 1;
}

int body_set_fixed_rotation(lua_State* state) {
  receiver<body>(state, "set_fixed_rotation")
      .set_fixed_rotation("Body.set_fixed_rotation", to_bool(state, 2));
  return 0;
}

int body_is_fixed_rotation(lua_State* state) {
  lua_pushboolean(
      state,
      receiver<body>(state, "is_fixed_rotation").is_fixed_rotation("Body.is_fixed_rotation"));
  return 1;
}

int body_set_damping(lua_State* state) {
  receiver<body>(state, "set_damping")
      .set_damping("Body.set_damping", to_double(state, 2), to_double(state, 3));
  return 0;
}

int body_set_gravity_scale(lua_State* state) {
  receiver<body>(state, "set_gravity_scale")
      .set_gravity_scale("Body.set_gravity_scale", number_or(state, 2, 1));
  return 0;
}

int body_set_awake(lua_State* state) {
  receiver<body>(state, "set_awake").set_awake("Body.set_awake", to_bool(state, 2));
  return 0;
}

int body_is_awake(lua_State* state) {
  lua_pushboolean(state, receiver<body>(state, "is_awake").is_awake("Body.is_awake"));
  return 1;
}

// The same rules as for world_members: each entry guarded, and the null pair last.
constexpr luaL_Reg body_members[] = {{"add_box", guarded<body_add_box>},
                                     {"add_circle", guarded<body_add_circle>},
                                     {"add_polygon", guarded<body_add_polygon>},
                                     {"add_chain", guarded<body_add_chain>},
                                     {"destroy", guarded<body_destroy>},
                                     {"is_destroyed", guarded<body_is_destroyed>},
                                     {"entity", guarded<body_entity>},
                                     {"position", guarded<body_position>},
                                     {"set_position", guarded<body_set_position>},
                                     {"angle", guarded<body_angle>},
                                     {"set_angle", guarded<body_set_angle>},
                                     {"velocity", guarded<body_velocity>},
                                     {"set_velocity", guarded<body_set_velocity>},
                                     {"angular_velocity", guarded<body_angular_velocity>},
                                     {"set_angular_velocity", guarded<body_set_angular_velocity>},
                                     {"apply_force", guarded<body_apply_force>},
                                     {"apply_impulse", guarded<body_apply_impulse>},
                                     {"apply_torque", guarded<body_apply_torque>},
                                     {"apply_angular_impulse", guarded<body_apply_angular_impulse>},
                                     {"mass", guarded<body_mass>},
                                     {"kind", guarded<body_kind>},
                                     {"set_kind", guarded<body_set_kind>},
                                     {"set_bullet", guarded<body_set_bullet>},
                                     {"is_bullet", guarded<body_is_bullet>},
                                     {"set_fixed_rotation", guarded<body_set_fixed_rotation>},
                                     {"is_fixed_rotation", guarded<body_is_fixed_rotation>},
                                     {"set_damping", guarded<body_set_damping>},
                                     {"set_gravity_scale", guarded<body_set_gravity_scale>},
                                     {"set_awake", guarded<body_set_awake>},
                                     {"is_awake", guarded<body_is_awake>},
                                     {nullptr, nullptr}};

// Joint.

int joint_destroy(lua_State* state) {
  receiver<joint>(state, "destroy").destroy();
  return 0;
}

int joint_is_destroyed(lua_State* state) {
  lua_pushboolean(state, receiver<joint>(state, "is_destroyed").destroyed());
  return 1;
}

int joint_set_target(lua_State* state) {
  // One Lua class covers the five kinds of joint, so a script can call this, or the motor and
  // limit members, on any of them. Nothing here tests the kind; the call goes on to the joint with
  // the script's name for it.
  receiver<joint>(state, "set_target")
      .set_target("Joint.set_target", to_double(state, 2), to_double(state, 3));
  return 0;
}

int joint_set_motor(lua_State* state) {
  receiver<joint>(state, "set_motor")
      .set_motor("Joint.set_motor", to_double(state, 2), to_double(state, 3));
  return 0;
}

int joint_set_limits(lua_State* state) {
  receiver<joint>(state, "set_limits")
      .set_limits("Joint.set_limits", to_double(state, 2), to_double(state, 3));
  return 0;
}

int joint_clear_limits(lua_State* state) {
  receiver<joint>(state, "clear_limits").clear_limits("Joint.clear_limits");
  return 0;
}

constexpr luaL_Reg joint_members[] = {{"destroy", guarded<joint_destroy>},
                                      {"is_destroyed", guarded<joint_is_destroyed>},
                                      {"set_target", guarded<joint_set_target>},
                                      {"set_motor", guarded<joint_set_motor>},
                                      {"set_limits", guarded<joint_set_limits>},
                                      {"clear_limits", guarded<joint_clear_limits>},
                                      {nullptr, nullptr}};

// Two Lua objects may hold the same world, and __eq lets == compare them by equal<world>. Lua
// doesn't consult __eq for table keys, which is why bodies also need the table in push_body.
constexpr luaL_Reg world_metamethods[] = {
    {"__newindex", guarded<newindex<world>>}, {"__eq", guarded<equal<world>>}, {nullptr, nullptr}};
constexpr luaL_Reg body_metamethods[] = {
    {"__newindex", guarded<newindex<body>>}, {"__eq", guarded<equal<body>>}, {nullptr, nullptr}};
constexpr luaL_Reg joint_metamethods[] = {
    {"__newindex", guarded<newindex<joint>>}, {"__eq", guarded<equal<joint>>}, {nullptr, nullptr}};
} // namespace

// Run it once per interpreter, before any script: a second run would put an empty table in place
// of the known bodies, and a body still held by a script would then get a second object.
void register_physics(lua_State* state) {
  // The script's name `static` stands for bodykind::fixed, as static is a keyword in C++. The
  // numbers come from the enumerators, and to_kind casts them back.
  constexpr std::pair<const char*, int> kinds[] = {
      {"static", static_cast<int>(bodykind::fixed)},
      {"kinematic", static_cast<int>(bodykind::kinematic)},
      {"dynamic", static_cast<int>(bodykind::dynamic)}};
  define_enumeration(state, "BodyType", kinds);
  lua_newtable(state);
  lua_newtable(state);
  // The mode "v" makes the values weak. Without it the table would keep each Body object, and the
  // body it holds, for as long as the interpreter lives.
  lua_pushstring(state, "v");
  lua_setfield(state, -2, "__mode");
  lua_setmetatable(state, -2);
  // Pops the finished table, so the stack is as it was before. This has to be done before the
  // first push_body, which expects to find the table.
  lua_setfield(state, LUA_REGISTRYINDEX, bodies_key);
  define_class(state,
               {"World", "world", world_members, world_metamethods, guarded<collect<world>>});
  define_class(state, {"Body", "body", body_members, body_metamethods, guarded<collect<body>>});
  define_class(state,
               {"Joint", "joint", joint_members, joint_metamethods, guarded<collect<joint>>});
}

} // namespace script
