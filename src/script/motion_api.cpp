// Beyond the core API: entities that move, turn, fade, grow, change colour and expire without a
// script call, and their particles (world/motion.hpp). Members added to the Entity class, and
// the enumerations Property and Ease.
#include "platform/failure.hpp"
#include "script/api.hpp"
#include "script/binding.hpp"
#include "script/conversions.hpp"
#include "world/entity.hpp"
#include "world/motion.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <lauxlib.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace script {
namespace {
using property = motion::property;

// Every bound number the settings and the members check, in one place for the reference.
constexpr double max_side = 4096;
constexpr double max_emission_rate = 1e7;
constexpr double max_life = 3600;
// One bound serves speed, angle, spin, direction and both parts of acceleration in set_emitter,
// used there with both signs, so changing it moves the limits of all of them together.
constexpr double max_speed = 1e6;
constexpr double max_size = 64;

// Script enumerations start at 1, so 0 and negative numbers are refused along with anything above
// motion::properties. The check has to come before the cast, since callers hand the result
// straight to motion without testing it again.
property to_property(lua_State* state, int index, const char* call) {
  const int32_t value = to_int(state, index);
  if (value < 1 || value > static_cast<int32_t>(motion::properties)) {
    throw failure::error(call, "unknown property", fmt::format("{}, expected a Property", value));
  }
  return static_cast<property>(value);
}

// A missing or nil argument means linear, which makes the ease optional in Entity:tween. Any other
// value must lie within 1 to motion::last_ease.
motion::ease to_ease(lua_State* state, int index, const char* call) {
  if (lua_isnoneornil(state, index)) {
    return motion::ease::linear;
  }
  const int32_t value = to_int(state, index);
  if (value < 1 || value > motion::last_ease) {
    throw failure::error(call, "unknown ease", fmt::format("{}, expected an Ease", value));
  }
  return static_cast<motion::ease>(value);
}

// Applies `f` to the entity's motion, made on first use. A destroyed entity moves no more: the
// change is checked as for any entity, then dropped.
template <typename F> void change(entity& e, F&& f) {
  if (motion* m = e.motion()) {
    f(*m);
  } else {
    // A throwaway motion on the stack runs the same setters, so a bad argument raises the same
    // error on a destroyed entity as on a live one. Whatever `f` stored goes away with it at the
    // end of the block.
    motion dropped(e, nullptr);
    f(dropped);
  }
}

int set_velocity(lua_State* state) {
  constexpr const char* call = "Entity.set_velocity";
  entity& e = receiver<entity>(state, "set_velocity");
  const double vx = to_double(state, 2);
  const double vy = to_double(state, 3);
  // vy is checked before anything changes. The x rate is set first, so a vy refused only by the
  // second set_rate would leave the entity with its new x rate and its old y rate.
  motion::within(vy, -motion::max_rate, motion::max_rate, call, "rate");
  change(e, [&](motion& m) {
    m.set_rate(property::x, vx, call);
    m.set_rate(property::y, vy, call);
  });
  return 0;
}

int velocity(lua_State* state) {
  // Getters go through motion_state() and accept null, unlike change(), which makes the motion. An
  // entity without one reads as 0, 0.
  const motion* m = receiver<entity>(state, "velocity").motion_state();
  lua_pushnumber(state, m ? m->rate(property::x) : 0.0);
  lua_pushnumber(state, m ? m->rate(property::y) : 0.0);
  return 2;
}

int set_acceleration(lua_State* state) {
  entity& e = receiver<entity>(state, "set_acceleration");
  const double ax = to_double(state, 2);
  const double ay = to_double(state, 3);
  change(e, [&](motion& m) { m.set_acceleration(ax, ay, "Entity.set_acceleration"); });
  return 0;
}

int acceleration(lua_State* state) {
  const motion* m = receiver<entity>(state, "acceleration").motion_state();
  lua_pushnumber(state, m ? m->acceleration_x() : 0.0);
  lua_pushnumber(state, m ? m->acceleration_y() : 0.0);
  return 2;
}

// Works on the same rates as set_velocity: for the properties x and y the later call of the two
// wins, and velocity() reports it.
int set_rate(lua_State* state) {
  constexpr const char* call = "Entity.set_rate";
  entity& e = receiver<entity>(state, "set_rate");
  const property p = to_property(state, 2, call);
  const double per_second = to_double(state, 3);
  change(e, [&](motion& m) { m.set_rate(p, per_second, call); });
  return 0;
}

int rate(lua_State* state) {
  const entity& e = receiver<entity>(state, "rate");
  const property p = to_property(state, 2, "Entity.rate");
  const motion* m = e.motion_state();
  lua_pushnumber(state, m ? m->rate(p) : 0.0);
  return 1;
}

int set_lifetime(lua_State* state) {
  entity& e = receiver<entity>(state, "set_lifetime");
  // An empty optional stands for nil or no argument and reaches motion as "no lifetime", which
  // keeps it distinct from a lifetime of 0.
  std::optional<double> seconds;
  if (!lua_isnoneornil(state, 2)) {
    seconds = to_double(state, 2);
  }
  change(e, [&](motion& m) { m.set_lifetime(seconds, "Entity.set_lifetime"); });
  return 0;
}

int lifetime(lua_State* state) {
  const motion* m = receiver<entity>(state, "lifetime").motion_state();
  // Both a missing motion and a motion without a lifetime give nil, so a script can tell "does not
  // expire" from a number.
  if (m != nullptr && m->lifetime()) {
    lua_pushnumber(state, *m->lifetime());
  } else {
    lua_pushnil(state);
  }
  return 1;
}

int tween(lua_State* state) {
  constexpr const char* call = "Entity.tween";
  entity& e = receiver<entity>(state, "tween");
  const property p = to_property(state, 2, call);
  const double target = to_double(state, 3);
  const double seconds = to_double(state, 4);
  // All arguments are converted before change() is called, so a wrong one raises its error before
  // a motion is made for the entity.
  const motion::ease how = to_ease(state, 5, call);
  change(e, [&](motion& m) { m.tween(p, target, seconds, how, call); });
  return 0;
}

int stop_tween(lua_State* state) {
  entity& e = receiver<entity>(state, "stop_tween");
  const bool every = lua_isnoneornil(state, 2);
  // With no property given, x is only a filler that is not read, because `every` picks the other
  // branch below. A given property is checked here even if the entity has no motion, so a bad one
  // fails either way.
  const property p = every ? property::x : to_property(state, 2, "Entity.stop_tween");
  if (motion* m = e.motion_state()) {
    if (every) {
      m->stop_tweens();
    } else {
      m->stop_tween(p);
    }
  }
  return 0;
}

int is_tweening(lua_State* state) {
  const entity& e = receiver<entity>(state, "is_tweening");
  const bool every = lua_isnoneornil(state, 2);
  const property p = every ? property::x : to_property(state, 2, "Entity.is_tweening");
  const motion* m = e.motion_state();
  // The null test comes first and short-circuits, so an entity without motion answers false. With
  // no property the question is whether anything is being tweened.
  lua_pushboolean(state, m != nullptr && (every ? m->tweening() : m->tweening(p)));
  return 1;
}

int follow(lua_State* state) {
  entity& e = receiver<entity>(state, "follow");
  // A nil target ends the following. It uses motion_state() because an entity without motion
  // follows nothing, and making a motion just to clear it would be pointless.
  if (lua_isnoneornil(state, 2)) {
    if (motion* m = e.motion_state()) {
      m->follow(nullptr, 0, 0);
    }
    return 0;
  }
  const std::shared_ptr<entity>& target = shared<entity>(state, 2, "Entity", "follow");
  const double dx = to_double(state, 3);
  const double dy = to_double(state, 4);
  change(e, [&](motion& m) { m.follow(target, dx, dy); });
  return 0;
}

int stop_motion(lua_State* state) {
  if (motion* m = receiver<entity>(state, "stop_motion").motion_state()) {
    m->stop();
  }
  return 0;
}

// The settings table at 2, read as Entity:set_emitter's reference states.
class settings_reader {
public:
  // Each method finds the settings at absolute index 2 but reads values relative to the top, so
  // each must leave the stack at the height it found.
  explicit settings_reader(lua_State* state) : state_(state) {}

  // Fails for a key the settings do not have: a misspelt one would silently do nothing.
  void check_keys() {
    // A setting that set_emitter learns to read must be added here too, or check_keys refuses it.
    // The size must equal the number of names: a larger one leaves empty entries at the end, which
    // would let the key "" through.
    constexpr std::array<std::string_view, 14> known{
        "image", "width", "height", "rate",      "max",          "life",    "speed",
        "angle", "spin",  "spread", "direction", "acceleration", "colours", "sizes"};
    lua_pushnil(state_);
    while (lua_next(state_, 2) != 0) {
      // Drops the value and keeps the key on top, where the next lua_next expects it.
      lua_pop(state_, 1);
      // The type is tested before lua_tostring because that call turns a number key into a string
      // in place, which would break the traversal. For the settings {5} the key is the number 1,
      // so the error names its type, "number".
      const bool named = lua_type(state_, -1) == LUA_TSTRING;
      const std::string_view key = named ? lua_tostring(state_, -1) : std::string_view{};
      if (!named || std::find(known.begin(), known.end(), key) == known.end()) {
        throw failure::error(call, "unknown setting", named ? key : luaL_typename(state_, -1));
      }
    }
  }

  bool has(const char* key) {
    const bool found = lua_getfield(state_, 2, key) != LUA_TNIL;
    lua_pop(state_, 1);
    return found;
  }

  double number(const char* key, double fallback, double low, double high) {
    lua_getfield(state_, 2, key);
    // The fallback passes through the same bounds as a given value, so a default must itself lie
    // within low to high.
    const double value = lua_isnil(state_, -1) ? fallback : to_double(state_, -1);
    lua_pop(state_, 1);
    return motion::within(value, low, high, call, key);
  }

  // A number for both ends, or a table {low, high}.
  emitter::range range(const char* key, emitter::range fallback, double low, double high) {
    // For life, {1, 3} gives low 1 and high 3, while {2} and a plain 2 both give 2 and 2. The two
    // ends are not compared, which set_emitter relies on when it reads acceleration as an x and y
    // pair. The fallback is returned unchecked.
    emitter::range r = fallback;
    if (lua_getfield(state_, 2, key) == LUA_TTABLE) {
      lua_geti(state_, -1, 1);
      // The table is at -2 now, because the first element was just pushed above it.
      lua_geti(state_, -2, 2);
      r.low = static_cast<float>(motion::within(to_double(state_, -2), low, high, call, key));
      r.high =
          lua_isnil(state_, -1)
              ? r.low
              : static_cast<float>(motion::within(to_double(state_, -1), low, high, call, key));
      lua_pop(state_, 2);
    } else if (!lua_isnil(state_, -1)) {
      r.low = r.high =
          static_cast<float>(motion::within(to_double(state_, -1), low, high, call, key));
    }
    // Removes the field itself, pushed by lua_getfield on every path, be it table, number or nil.
    lua_pop(state_, 1);
    return r;
  }

  // The sequence under `key`, each element read by `each` from the top of the stack.
  template <typename T, typename F>
  std::vector<T> stops(const char* key, std::vector<T> fallback, F&& each) {
    if (lua_getfield(state_, 2, key) != LUA_TTABLE) {
      lua_pop(state_, 1);
      return fallback;
    }
    const lua_Integer n = luaL_len(state_, -1);
    // An empty table is an error and does not mean the fallback. The limit is checked before the
    // loop, so an oversized table is refused before any element is read.
    if (n < 1 || n > static_cast<lua_Integer>(emitter::max_stops)) {
      throw failure::error(call, fmt::format("{} out of range", key),
                           fmt::format("{} stops, expected 1 to {}", n, emitter::max_stops));
    }
    std::vector<T> result;
    for (lua_Integer i = 1; i <= n; ++i) {
      lua_geti(state_, -1, i);
      // `each` must leave its element on top, since the next line pops exactly one value.
      result.push_back(each());
      lua_pop(state_, 1);
    }
    lua_pop(state_, 1);
    return result;
  }

  tint colour() {
    const auto component = [&](int at, double fallback) {
      // Each component pops its value before the next is read, so -1 is the colour table again
      // every time. Missing components become 255: {255, 0} gives red 255, green 0, blue 255,
      // alpha 255.
      lua_geti(state_, -1, at);
      const double v = lua_isnil(state_, -1) ? fallback : to_double(state_, -1);
      lua_pop(state_, 1);
      // The bounds are applied before rounding, so the result fits a uint8_t. 127.5 becomes 128.
      return static_cast<uint8_t>(std::lround(motion::within(v, 0, 255, call, "colours")));
    };
    if (!lua_istable(state_, -1)) {
      throw failure::error(call, "colours out of range",
                           fmt::format("a {}, expected tables {{red, green, blue, alpha}}",
                                       luaL_typename(state_, -1)));
    }
    tint c;
    c.red = component(1, 255);
    c.green = component(2, 255);
    c.blue = component(3, 255);
    c.alpha = component(4, 255);
    return c;
  }

  // Public because set_emitter names the same call in the failures it raises itself.
  static constexpr const char* call = "Entity.set_emitter";

private:
  lua_State* state_;
};

int set_emitter(lua_State* state) {
  entity& e = receiver<entity>(state, "set_emitter");
  // Must come before the reader is used: lua_next in check_keys requires a table at index 2.
  if (!lua_istable(state, 2)) {
    throw failure::error(settings_reader::call, "settings not a table", luaL_typename(state, 2));
  }
  settings_reader read(state);
  read.check_keys();
  emitter::settings s;
  std::string image;
  if (read.has("image")) {
    lua_getfield(state, 2, "image");
    image = to_string(state, -1);
    lua_pop(state, 1);
  }
  // Records whether the script gave either side, which the numbers alone cannot show: a given
  // width may equal the default.
  const bool sized = read.has("width") || read.has("height");
  s.width = static_cast<float>(read.number("width", s.width, 0, max_side));
  s.height = static_cast<float>(read.number("height", s.height, 0, max_side));
  s.rate = read.number("rate", 0, 0, max_emission_rate);
  // The cast drops any fraction, so 10.9 allows 10 particles. The lower bound of 1 rules out a
  // maximum of zero.
  s.max = static_cast<uint32_t>(read.number("max", s.max, 1, emitter::max_particles));
  s.life = read.range("life", s.life, 0, max_life);
  s.speed = read.range("speed", s.speed, -max_speed, max_speed);
  s.angle = read.range("angle", s.angle, -max_speed, max_speed);
  s.spin = read.range("spin", s.spin, -max_speed, max_speed);
  s.direction = static_cast<float>(read.number("direction", 0, -max_speed, max_speed));
  s.spread = static_cast<float>(read.number("spread", 360, 0, 360));
  // Here the range is a pair and not two limits: {0, 200} gives ax 0 and ay 200, and a single
  // number such as 50 sets both to 50.
  const emitter::range a = read.range("acceleration", {0, 0}, -max_speed, max_speed);
  s.ax = a.low;
  s.ay = a.high;
  s.colours = read.stops<tint>("colours", s.colours, [&] { return read.colour(); });
  s.sizes = read.stops<float>("sizes", s.sizes, [&] {
    return static_cast<float>(
        motion::within(to_double(state, -1), 0, max_size, settings_reader::call, "sizes"));
  });
  // The entity is touched only after every setting has been read, so an error in any of them
  // leaves its present emitter as it was.
  e.set_emitter(std::move(s), image, sized);
  return 0;
}

int clear_emitter(lua_State* state) {
  receiver<entity>(state, "clear_emitter").clear_emitter();
  return 0;
}

int burst(lua_State* state) {
  entity& e = receiver<entity>(state, "burst");
  // Checked before looking for a motion, so a bad count fails even where the burst would do
  // nothing. A fraction is cut off below: 2.9 asks for 2.
  const double count =
      motion::within(to_double(state, 2), 0, emitter::max_particles, "Entity.burst", "count");
  if (motion* m = e.motion_state()) {
    m->burst(static_cast<uint32_t>(count));
  }
  return 0;
}

int set_emission_rate(lua_State* state) {
  entity& e = receiver<entity>(state, "set_emission_rate");
  const double r =
      motion::within(to_double(state, 2), 0, max_emission_rate, "Entity.set_emission_rate", "rate");
  // Changes only an emitter that already exists. Without one the call does nothing, though the
  // rate has been checked by then.
  if (motion* m = e.motion_state(); m != nullptr && m->emitter() != nullptr) {
    m->emitter()->set_rate(r);
  }
  return 0;
}

int particle_count(lua_State* state) {
  const motion* m = receiver<entity>(state, "particle_count").motion_state();
  lua_pushinteger(state, m != nullptr && m->emitter() != nullptr
                             ? static_cast<lua_Integer>(m->emitter()->count())
                             : 0);
  return 1;
}

// The functions throw failure::error, so each is registered through guarded: a bare one would let
// the exception unwind into the interpreter. The null pair ends the list for luaL_setfuncs.
constexpr luaL_Reg members[] = {{"set_velocity", guarded<set_velocity>},
                                {"velocity", guarded<velocity>},
                                {"set_acceleration", guarded<set_acceleration>},
                                {"acceleration", guarded<acceleration>},
                                {"set_rate", guarded<set_rate>},
                                {"rate", guarded<rate>},
                                {"set_lifetime", guarded<set_lifetime>},
                                {"lifetime", guarded<lifetime>},
                                {"tween", guarded<tween>},
                                {"stop_tween", guarded<stop_tween>},
                                {"is_tweening", guarded<is_tweening>},
                                {"follow", guarded<follow>},
                                {"stop_motion", guarded<stop_motion>},
                                {"set_emitter", guarded<set_emitter>},
                                {"clear_emitter", guarded<clear_emitter>},
                                {"burst", guarded<burst>},
                                {"set_emission_rate", guarded<set_emission_rate>},
                                {"particle_count", guarded<particle_count>},
                                {nullptr, nullptr}};
} // namespace

// The Entity class table must already be a global when this runs, as the members are added to it.
void register_motion(lua_State* state) {
  // Scripts get these numbers and to_property takes them back, so a new property needs an entry
  // here as well as a value within 1 to motion::properties. The eases below pair with to_ease in
  // the same way.
  constexpr std::pair<const char*, int> properties[] = {
      {"x", static_cast<int>(property::x)},         {"y", static_cast<int>(property::y)},
      {"angle", static_cast<int>(property::angle)}, {"alpha", static_cast<int>(property::alpha)},
      {"scale", static_cast<int>(property::scale)}, {"red", static_cast<int>(property::red)},
      {"green", static_cast<int>(property::green)}, {"blue", static_cast<int>(property::blue)}};
  define_enumeration(state, "Property", properties);
  using ease = motion::ease;
  constexpr std::pair<const char*, int> eases[] = {
      {"linear", static_cast<int>(ease::linear)},
      {"in_quad", static_cast<int>(ease::in_quad)},
      {"out_quad", static_cast<int>(ease::out_quad)},
      {"in_out_quad", static_cast<int>(ease::in_out_quad)},
      {"in_cubic", static_cast<int>(ease::in_cubic)},
      {"out_cubic", static_cast<int>(ease::out_cubic)},
      {"in_out_cubic", static_cast<int>(ease::in_out_cubic)},
      {"in_sine", static_cast<int>(ease::in_sine)},
      {"out_sine", static_cast<int>(ease::out_sine)},
      {"in_out_sine", static_cast<int>(ease::in_out_sine)},
      {"in_back", static_cast<int>(ease::in_back)},
      {"out_back", static_cast<int>(ease::out_back)},
      {"out_bounce", static_cast<int>(ease::out_bounce)},
      {"out_elastic", static_cast<int>(ease::out_elastic)}};
  define_enumeration(state, "Ease", eases);
  // Into the Entity class table, as its own members are: each gets the table as upvalue 1.
  lua_getglobal(state, "Entity");
  // The copy is the upvalue, which luaL_setfuncs pops, and the original beneath it is the table
  // being filled. That leaves one value for the final pop.
  lua_pushvalue(state, -1);
  luaL_setfuncs(state, members, 1);
  lua_pop(state, 1);
}

} // namespace script
