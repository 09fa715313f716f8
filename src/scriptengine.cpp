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

// An update callback: a reference to the Lua value, always called on the main thread.
class luacallback {
public:
  explicit luacallback(const sol::stack_object& function)
      : function_(function.lua_state(), function.stack_index()) {}

  // Not protected: an error travels out of the engine's run to the script.
  void operator()(std::shared_ptr<entity> e) const {
    lua_State* main = function_.lua_state();
    function_.push(main);
    sol::stack::push(main, std::move(e));
    lua_call(main, 1, 0);
  }

private:
  sol::main_reference function_;
};

bool on_main_thread(lua_State* state) {
  const bool main = lua_pushthread(state) == 1;
  lua_pop(state, 1);
  return main;
}

} // namespace

void scriptengine::register_api(lua_State* state) {
  sol::state_view lua(state);
  sol::set_default_exception_handler(state, guard);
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
        lua_State* state = names.lua_state();
        if (names.get_type() != sol::type::table) {
          luaL_error(state, "Engine.prefetch: expected a table of file names, got %s",
                     luaL_typename(state, names.stack_index()));
        }
        std::vector<std::string> list;
        lua_pushnil(state);
        while (lua_next(state, names.stack_index()) != 0) {
          list.push_back(to_string(state, -1));
          lua_pop(state, 1);
        }
        owner.resourcemanager()->prefetch(list);
      });

  lua.new_usertype<entity>(
      "Entity", sol::no_constructor, "x",
      sol::property([](entity& e) { return e.get_x(); },
                    [](entity& e, object v) { e.set_x(to_int(v)); }),
      "y",
      sol::property([](entity& e) { return e.get_y(); },
                    [](entity& e, object v) { e.set_y(to_int(v)); }),
      "width", sol::readonly_property([](entity& e) { return e.get_width(); }), "height",
      sol::readonly_property([](entity& e) { return e.get_height(); }), "angle",
      sol::property([](entity& e) { return e.get_angle(); },
                    [](entity& e, object v) { e.set_angle(to_double(v)); }),
      "alpha",
      sol::property([](entity& e) { return e.get_alpha(); },
                    [](entity& e, object v) { e.set_alpha(to_uchar(v)); }),
      "pixmap", sol::writeonly_property([](entity& e, object v) { e.set_pixmap(to_string(v)); }),
      "play",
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

  // Entities come only from Engine:spawn() and engines only from EngineFactory:create().
  lua["Entity"]["new"] = sol::lua_nil;
  lua["Engine"]["new"] = sol::lua_nil;

  lua.set_function("sleep", [](object milliseconds) { SDL_Delay(to_uint(milliseconds)); });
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
