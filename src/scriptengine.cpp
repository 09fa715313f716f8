#include "scriptengine.hpp"

#include "enginefactory.hpp"
#include "entity.hpp"
#include "io.hpp"
#include "keyevent.hpp"
#include "point.hpp"

#include <SDL.h>
#include <cmath>
#include <memory>
#include <sol/sol.hpp>
#include <string>
#include <vector>

namespace {
struct state_closer {
  void operator()(lua_State* state) const { lua_close(state); }
};

// Reached for errors raised outside any protected call; leaves the interpreter by throwing.
int panic(lua_State* state) {
  size_t length = 0;
  const char* text = lua_tolstring(state, -1, &length);
  std::string message = "lua: error: ";
  if (text != nullptr) {
    message.append(text, length);
  } else {
    message += "An unexpected error occurred and panic has been invoked";
  }
  lua_settop(state, 0);
  throw scriptengine::error(message);
}

// Turns what a registered function threw into the text of a Lua error. The interpreter, built
// as C++, unwinds its own errors and yields by throwing a pointer: those must pass untouched.
int guard(lua_State* state, sol::optional<const std::exception&> exception, sol::string_view what) {
  if (!exception) {
    try {
      throw;
    } catch (const char*) {
    } catch (const std::string&) {
    } catch (void*) {
      throw;
    } catch (...) {
    }
  }
  lua_pushlstring(state, what.data(), what.size());
  return 1;
}

// The interpreter shows this in error positions as [string "first line..."].
std::string chunkname(const std::vector<uint8_t>& script) {
  constexpr size_t limit = 508;
  std::string name(script.begin(), script.begin() + std::min(script.size(), limit));
  if (script.size() > limit) {
    name += "...";
  }
  return name;
}

// Conversions of script values to the engine's parameter types. They never check types: a value
// that does not fit converts to 0, false or the empty string.

// Floats round half away from zero; the result is cut to its low 32 bits.
int32_t low32(lua_Number number) {
  if (!std::isfinite(number)) {
    return 0;
  }
  double wrapped = std::fmod(std::round(number), 4294967296.0);
  if (wrapped < 0) {
    wrapped += 4294967296.0;
  }
  return static_cast<int32_t>(static_cast<uint32_t>(wrapped));
}

int32_t to_int(const sol::stack_object& value) {
  lua_State* state = value.lua_state();
  const int index = value.stack_index();
  switch (lua_type(state, index)) {
  case LUA_TNUMBER:
    if (lua_isinteger(state, index)) {
      return static_cast<int32_t>(static_cast<uint32_t>(lua_tointeger(state, index)));
    }
    return low32(lua_tonumber(state, index));
  case LUA_TSTRING: {
    // A numeric string converts as the number it reads as.
    if (lua_stringtonumber(state, lua_tostring(state, index)) == 0) {
      return 0;
    }
    const int32_t result =
        lua_isinteger(state, -1)
            ? static_cast<int32_t>(static_cast<uint32_t>(lua_tointeger(state, -1)))
            : low32(lua_tonumber(state, -1));
    lua_pop(state, 1);
    return result;
  }
  default:
    return 0;
  }
}

unsigned char to_uchar(const sol::stack_object& value) {
  return static_cast<unsigned char>(static_cast<uint32_t>(to_int(value)) & 0xFFu);
}

unsigned int to_uint(const sol::stack_object& value) {
  return static_cast<uint32_t>(to_int(value));
}

double to_double(const sol::stack_object& value) {
  int isnumber = 0;
  const lua_Number number = lua_tonumberx(value.lua_state(), value.stack_index(), &isnumber);
  return isnumber != 0 ? number : 0.0;
}

bool to_bool(const sol::stack_object& value) {
  return lua_toboolean(value.lua_state(), value.stack_index()) != 0;
}

// A string byte for byte, a number as its Lua text, anything else empty.
std::string to_string(lua_State* state, int index) {
  const int type = lua_type(state, index);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) {
    return {};
  }
  // Converting a copy keeps a number argument a number.
  lua_pushvalue(state, index);
  size_t length = 0;
  const char* text = lua_tolstring(state, -1, &length);
  std::string result(text, length);
  lua_pop(state, 1);
  return result;
}

std::string to_string(const sol::stack_object& value) {
  return to_string(value.lua_state(), value.stack_index());
}

// Integers, floats with an exact integer value and integer strings; anything else is no key.
keyevent to_key(const sol::stack_object& value) {
  int isinteger = 0;
  const lua_Integer code = lua_tointegerx(value.lua_state(), value.stack_index(), &isinteger);
  return static_cast<keyevent>(isinteger != 0 ? static_cast<int32_t>(static_cast<uint32_t>(code))
                                              : 0);
}

// The object a member was called on. A call in field form (engine.run()) or on a foreign value
// would otherwise read some other object's memory.
template <typename T> T& self(const sol::stack_object& value, const char* cls, const char* member) {
  if (!value.is<T>()) {
    const char* article =
        std::string_view("AEIOU").find(cls[0]) == std::string_view::npos ? "a" : "an";
    luaL_error(value.lua_state(),
               "%s.%s: expected %s %s before the colon, as in object:%s(...), got %s", cls, member,
               article, cls, member, luaL_typename(value.lua_state(), value.stack_index()));
  }
  return value.as<T&>();
}

// Registry key of the table that keeps each entity's Lua handle for its update callbacks. Its
// values are weak: a handle nobody else holds goes with the next collection and is made again,
// so the table never keeps an entity alive, and a frame makes no new handle while it lives.
constexpr char handles_key = 0;

void push_handle(lua_State* state, std::shared_ptr<entity> e) {
  lua_rawgetp(state, LUA_REGISTRYINDEX, &handles_key);
  if (lua_rawgetp(state, -1, e.get()) == LUA_TNIL) {
    lua_pop(state, 1);
    const void* key = e.get();
    sol::stack::push(state, std::move(e));
    lua_pushvalue(state, -1);
    lua_rawsetp(state, -3, key);
  }
  lua_remove(state, -2);
}

void make_handles(lua_State* state) {
  lua_newtable(state);
  lua_newtable(state);
  lua_pushliteral(state, "v");
  lua_setfield(state, -2, "__mode");
  lua_setmetatable(state, -2);
  lua_rawsetp(state, LUA_REGISTRYINDEX, &handles_key);
}

// An update callback: a reference to the Lua value, always called on the main thread.
class luacallback {
public:
  explicit luacallback(const sol::stack_object& function)
      : function_(function.lua_state(), function.stack_index()) {}

  // Not protected: an error travels out of the engine's run to the script.
  void operator()(std::shared_ptr<entity> e) const {
    lua_State* main = function_.lua_state();
    function_.push(main);
    push_handle(main, std::move(e));
    lua_call(main, 1, 0);
  }

private:
  sol::main_reference function_;
};

// The metatable of entity handles, kept in the interpreter's extra space (copied into every
// coroutine made later) so that checking a receiver is one comparison instead of sol2's search by
// name.
static_assert(LUA_EXTRASPACE >= sizeof(void*));

const void*& handle_metatable(lua_State* state) {
  return *static_cast<const void**>(lua_getextraspace(state));
}

entity* to_entity(lua_State* state, int index) {
  if (lua_getmetatable(state, index) == 0) {
    return nullptr;
  }
  const bool handle = lua_topointer(state, -1) == handle_metatable(state);
  lua_pop(state, 1);
  // A handle's memory starts with the pointer to its entity.
  return handle ? *static_cast<entity**>(
                      sol::detail::align_usertype_pointer(lua_touserdata(state, index)))
                : nullptr;
}

// Runs an engine operation that may throw from a raw Lua C function: the failure becomes a Lua
// error with the exception's text, as for every other API call.
template <typename F> int guarded(lua_State* state, F&& operation) {
  try {
    return operation();
  } catch (const std::exception& e) {
    lua_pushstring(state, e.what());
  }
  return lua_error(state);
}

// The entity fields, read and written without sol2's general dispatch: scripts touch them every
// frame. Each returns -1 for a name that is not a field.
enum class field { none, x, y, angle, alpha, width, height, pixmap };

constexpr std::pair<std::string_view, field> entity_fields[] = {
    {"x", field::x},          {"y", field::y},         {"angle", field::angle},
    {"alpha", field::alpha},  {"width", field::width}, {"height", field::height},
    {"pixmap", field::pixmap}};

// The names most read come first: most lookups end after one comparison.
field field_of(std::string_view key) {
  for (const auto& [name, which] : entity_fields) {
    if (name == key) {
      return which;
    }
  }
  return field::none;
}

int read_field(lua_State* state, entity& e, std::string_view key) {
  return guarded(state, [&] {
    switch (field_of(key)) {
    case field::x:
      lua_pushinteger(state, e.get_x());
      return 1;
    case field::y:
      lua_pushinteger(state, e.get_y());
      return 1;
    case field::angle:
      lua_pushnumber(state, e.get_angle());
      return 1;
    case field::alpha:
      lua_pushinteger(state, e.get_alpha());
      return 1;
    case field::width:
      lua_pushinteger(state, e.get_width());
      return 1;
    case field::height:
      lua_pushinteger(state, e.get_height());
      return 1;
    case field::pixmap:
      return luaL_error(state, "sol: cannot read from a writeonly property");
    case field::none:
      break;
    }
    return -1;
  });
}

int write_field(lua_State* state, entity& e, std::string_view key, const sol::stack_object& value) {
  return guarded(state, [&] {
    switch (field_of(key)) {
    case field::x:
      e.set_x(to_int(value));
      return 0;
    case field::y:
      e.set_y(to_int(value));
      return 0;
    case field::angle:
      e.set_angle(to_double(value));
      return 0;
    case field::alpha:
      e.set_alpha(to_uchar(value));
      return 0;
    case field::pixmap:
      e.set_pixmap(to_string(value));
      return 0;
    case field::width:
    case field::height:
      return luaL_error(state, "sol: cannot write to a readonly property");
    case field::none:
      break;
    }
    return -1;
  });
}

std::string_view key_of(lua_State* state) {
  if (lua_type(state, 2) != LUA_TSTRING) {
    return {};
  }
  size_t length = 0;
  const char* key = lua_tolstring(state, 2, &length);
  return {key, length};
}

int no_new_index(lua_State* state) {
  return luaL_error(state, "sol: cannot set (new_index) into this object: no defined new_index "
                           "operation on usertype");
}

// Asked by sol2 for the names it does not hold itself (methods and members added to the class
// table it answers first).
int entity_index(lua_State* state) {
  entity* e = to_entity(state, 1);
  const int pushed = e != nullptr ? read_field(state, *e, key_of(state)) : -1;
  if (pushed < 0) {
    lua_pushnil(state);
    return 1;
  }
  return pushed;
}

int entity_newindex(lua_State* state) {
  entity* e = to_entity(state, 1);
  if (e == nullptr || write_field(state, *e, key_of(state), sol::stack_object(state, 3)) < 0) {
    return no_new_index(state);
  }
  return 0;
}

// Put straight into the handles' metatable in front of sol2's own __index and __newindex (the
// first upvalue), which still answer every other name.
int entity_fast_index(lua_State* state) {
  if (entity* e = to_entity(state, 1)) {
    if (const int pushed = read_field(state, *e, key_of(state)); pushed >= 0) {
      return pushed;
    }
  }
  lua_pushvalue(state, lua_upvalueindex(1));
  lua_insert(state, 1);
  lua_call(state, lua_gettop(state) - 1, 1);
  return 1;
}

// Upvalues: sol2's __newindex, then sol2's __index.
int entity_fast_newindex(lua_State* state) {
  if (entity* e = to_entity(state, 1)) {
    if (write_field(state, *e, key_of(state), sol::stack_object(state, 3)) >= 0) {
      return 0;
    }
    // A name sol2 does not know either fails here, where the error can name the script's line.
    lua_pushvalue(state, lua_upvalueindex(2));
    lua_pushvalue(state, 1);
    lua_pushvalue(state, 2);
    lua_call(state, 2, 1);
    if (lua_isnil(state, -1)) {
      return no_new_index(state);
    }
    lua_pop(state, 1);
  }
  lua_pushvalue(state, lua_upvalueindex(1));
  lua_insert(state, 1);
  lua_call(state, lua_gettop(state) - 1, 0);
  return 0;
}

void install_fast_fields(lua_State* state) {
  luaL_getmetatable(state, sol::usertype_traits<sol::d::u<entity>>::metatable().c_str());
  handle_metatable(state) = lua_topointer(state, -1);
  lua_getfield(state, -1, "__newindex");
  lua_getfield(state, -2, "__index");
  lua_pushvalue(state, -1);
  lua_pushcclosure(state, entity_fast_index, 1);
  lua_setfield(state, -4, "__index");
  lua_pushcclosure(state, entity_fast_newindex, 2);
  lua_setfield(state, -2, "__newindex");
  lua_pop(state, 1);
}

bool on_main_thread(lua_State* state) {
  const bool main = lua_pushthread(state) == 1;
  lua_pop(state, 1);
  return main;
}

} // namespace

void scriptengine::register_api(lua_State* state) {
  sol::state_view lua(state);
  sol::set_default_exception_handler(state, guard);
  make_handles(state);
  lua.new_enum("Flip", "none", SDL_FLIP_NONE, "horizontal", SDL_FLIP_HORIZONTAL, "vertical",
               SDL_FLIP_VERTICAL, "both", SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL);
  lua.new_enum("KeyEvent", "w", keyevent::w, "a", keyevent::a, "s", keyevent::s, "d", keyevent::d,
               "space", keyevent::space);

  using object = const sol::stack_object&;

  lua.new_usertype<point>(
      "Point", "new", sol::initializers([](point& memory, object x, object y) {
        new (&memory) point(to_int(x), to_int(y));
      }),
      "x",
      sol::property([](point& p) { return p.x(); }, [](point& p, object v) { p.set_x(to_int(v)); }),
      "y",
      sol::property([](point& p) { return p.y(); },
                    [](point& p, object v) { p.set_y(to_int(v)); }));

  // Setters give back the very factory they were called on, so a chain keeps it alive.
  const auto setter = [](const char* name, auto apply) {
    return [name, apply](object f, object v) {
      apply(self<enginefactory>(f, "EngineFactory", name), v);
      return f;
    };
  };
  lua.new_usertype<enginefactory>(
      "EngineFactory", "new", sol::constructors<enginefactory()>(), "set_title",
      setter("set_title", [](enginefactory& f, object v) { f.set_title(to_string(v)); }),
      "set_width", setter("set_width", [](enginefactory& f, object v) { f.set_width(to_int(v)); }),
      "set_height",
      setter("set_height", [](enginefactory& f, object v) { f.set_height(to_int(v)); }),
      "set_fullscreen",
      setter("set_fullscreen", [](enginefactory& f, object v) { f.set_fullscreen(to_bool(v)); }),
      "create",
      [](object f) { return self<enginefactory>(f, "EngineFactory", "create").create(); });

  lua.new_usertype<engine>(
      "Engine", sol::no_constructor, "run",
      [](object e) {
        engine& target = self<engine>(e, "Engine", "run");
        // Update callbacks run on the main thread; a loop inside a coroutine would run them
        // under the coroutine's feet.
        if (!on_main_thread(e.lua_state())) {
          luaL_error(e.lua_state(), "Engine.run: call it from the main script, not a coroutine");
        }
        target.run();
      },
      "spawn", [](object e) { return self<engine>(e, "Engine", "spawn").spawn(); }, "destroy",
      [](object e, object target) {
        engine& owner = self<engine>(e, "Engine", "destroy");
        if (!target.is<entity>()) {
          luaL_error(e.lua_state(), "Engine.destroy: expected an Entity, got %s",
                     luaL_typename(e.lua_state(), target.stack_index()));
        }
        owner.destroy(target.as<std::shared_ptr<entity>>());
      },
      "is_keydown",
      [](object e, object key) {
        return self<engine>(e, "Engine", "is_keydown").is_keydown(to_key(key));
      },
      "prefetch",
      [](object e, object names) {
        engine& owner = self<engine>(e, "Engine", "prefetch");
        lua_State* L = names.lua_state();
        if (names.get_type() != sol::type::table) {
          luaL_error(L, "Engine.prefetch: expected a table of file names, got %s",
                     luaL_typename(L, names.stack_index()));
        }
        std::vector<std::string> list;
        lua_pushnil(L);
        while (lua_next(L, names.stack_index()) != 0) {
          list.push_back(to_string(L, -1));
          lua_pop(L, 1);
        }
        owner.resourcemanager()->prefetch(list);
      });

  lua.new_usertype<entity>(
      "Entity", sol::no_constructor, sol::meta_function::index, entity_index,
      sol::meta_function::new_index, entity_newindex, "play",
      [](object e, object name) { self<entity>(e, "Entity", "play").play_sound(to_string(name)); },
      "on_update",
      [](object e, object fn) {
        entity& target = self<entity>(e, "Entity", "on_update");
        if (fn.get_type() == sol::type::lua_nil || fn.get_type() == sol::type::none) {
          target.set_onupdate({});
        } else {
          target.set_onupdate(luacallback(fn));
        }
      });

  install_fast_fields(state);

  // Entities come only from Engine:spawn() and engines only from EngineFactory:create().
  lua["Entity"]["new"] = sol::lua_nil;
  lua["Engine"]["new"] = sol::lua_nil;

  lua.set_function("sleep", [](object milliseconds) { SDL_Delay(to_uint(milliseconds)); });
}

std::vector<std::string_view> scriptengine::entity_fields() {
  std::vector<std::string_view> names;
  for (const auto& [name, which] : ::entity_fields) {
    names.push_back(name);
  }
  return names;
}

void scriptengine::run(const std::function<void(lua_State*)>& extend) {
  std::unique_ptr<lua_State, state_closer> owner{luaL_newstate()};
  lua_State* state = owner.get();
  lua_atpanic(state, panic);
  luaL_openlibs(state);
  register_api(state);
  if (extend) {
    extend(state);
  }

  const std::vector<uint8_t> script = io::read("scripts/main.lua");
  const int top = lua_gettop(state);
  const std::string name = chunkname(script);
  if (luaL_loadbufferx(state, reinterpret_cast<const char*>(script.data()), script.size(),
                       name.c_str(), "bt") != LUA_OK) {
    lua_error(state);
  }
  if (lua_pcall(state, 0, LUA_MULTRET, 0) != LUA_OK) {
    lua_error(state);
  }
  lua_settop(state, top);
}
