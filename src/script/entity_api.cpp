// Entity: an object of the game world, shared between the script and the entity manager. Its
// fields are read and written here directly, and its update callback is called from here: both
// run for every entity in every frame.
#include "script/entity_api.hpp"

#include "script/api.hpp"
#include "script/binding.hpp"
#include "script/conversions.hpp"

#include <lauxlib.h>

namespace script {
namespace {
// An update callback: the Lua value, called on the main thread with the entity's own handle.
//
// Both sit in the registry, so that a frame finds them by index, and this small object sits
// inside the entity, so that a frame finds it without a pointer of its own. The handle is an
// Entity object of its own; it shares the entity, which in turn holds this callback: that loop is
// dropped as soon as the entity leaves the passes, after which the handle lives only as long as
// the script keeps it. A callback set in place of another keeps its handle. Entities still listed
// when the interpreter closes keep their callbacks unused: their engine lives until the process
// ends and never runs a frame again.
class luaupdater final : public entity::updater {
public:
  luaupdater(lua_State* main, int function, int handle, const void* closure, const void* object)
      : main_(main), function_(function), handle_(handle), closure_(closure), object_(object) {}
  ~luaupdater() override {
    luaL_unref(main_, LUA_REGISTRYINDEX, handle_);
    luaL_unref(main_, LUA_REGISTRYINDEX, function_);
  }
  luaupdater(const luaupdater&) = delete;
  luaupdater& operator=(const luaupdater&) = delete;

  int handle() const { return handle_; }

  // Not protected: an error travels out of the engine's run to the script. Touches nothing of
  // its own after the call, which may replace it.
  void call(entity& self) override {
    lua_rawgeti(main_, LUA_REGISTRYINDEX, function_);
    if (handle_ != LUA_NOREF) {
      lua_rawgeti(main_, LUA_REGISTRYINDEX, handle_);
    } else {
      // Only an entity off the passes has none, and those are not called by the main loop.
      push(main_, self.shared_from_this());
    }
    lua_call(main_, 1, 0);
  }

  void unlisted() override {
    luaL_unref(main_, LUA_REGISTRYINDEX, handle_);
    handle_ = LUA_NOREF;
    object_ = nullptr;
  }

  // The function's memory, which the call reads first, and the handle's, which its first field
  // access reads.
  void prefetch() const override {
    __builtin_prefetch(closure_);
    __builtin_prefetch(object_);
  }

private:
  lua_State* main_;
  int function_;
  int handle_;
  const void* closure_;
  const void* object_;
};

int play(lua_State* state) {
  receiver<entity>(state, "play").play_sound(to_string(state, 2));
  return 0;
}

// Beyond the core API: a sound over the others, at a volume.
int mix(lua_State* state) {
  receiver<entity>(state, "mix").mix_sound(to_string(state, 2), to_volume(state, 3));
  return 0;
}

int on_update(lua_State* state) {
  entity& e = receiver<entity>(state, "on_update");
  if (lua_isnoneornil(state, 2)) {
    e.set_onupdate(entity::callback());
    return 0;
  }
  lua_settop(state, 2);
  // Taken now rather than in the first frame, next to the callback in the registry.
  int handle = LUA_NOREF;
  const void* object = nullptr;
  if (e.listed()) {
    const auto* previous = dynamic_cast<const luaupdater*>(e.onupdate());
    if (previous != nullptr && previous->handle() != LUA_NOREF) {
      lua_rawgeti(state, LUA_REGISTRYINDEX, previous->handle());
    } else {
      push(state, e.shared_from_this());
    }
    object = lua_touserdata(state, -1);
    handle = luaL_ref(state, LUA_REGISTRYINDEX);
  }
  const void* closure = lua_topointer(state, -1);
  const int function = luaL_ref(state, LUA_REGISTRYINDEX);
  e.emplace_onupdate<luaupdater>(main_thread(state), function, handle, closure, object);
  return 0;
}

int get_x(lua_State* state, entity& e) {
  lua_pushinteger(state, e.get_x());
  return 1;
}

int get_y(lua_State* state, entity& e) {
  lua_pushinteger(state, e.get_y());
  return 1;
}

int get_angle(lua_State* state, entity& e) {
  lua_pushnumber(state, e.get_angle());
  return 1;
}

int get_alpha(lua_State* state, entity& e) {
  lua_pushinteger(state, e.get_alpha());
  return 1;
}

int get_width(lua_State* state, entity& e) {
  lua_pushinteger(state, e.get_width());
  return 1;
}

int get_height(lua_State* state, entity& e) {
  lua_pushinteger(state, e.get_height());
  return 1;
}

void set_x(lua_State* state, entity& e, int value) {
  e.set_x(to_int(state, value));
}

void set_y(lua_State* state, entity& e, int value) {
  e.set_y(to_int(state, value));
}

void set_angle(lua_State* state, entity& e, int value) {
  e.set_angle(to_double(state, value));
}

void set_alpha(lua_State* state, entity& e, int value) {
  e.set_alpha(to_uchar(state, value));
}

void set_pixmap(lua_State* state, entity& e, int value) {
  e.set_pixmap(to_string(state, value));
}

// The names most used come first: most lookups end after one comparison.
constexpr field<entity> field_table[] = {
    {"x", get_x, set_x},
    {"y", get_y, set_y},
    {"angle", get_angle, set_angle},
    {"alpha", get_alpha, set_alpha},
    {"width", get_width, nullptr},
    {"height", get_height, nullptr},
    {"pixmap", nullptr, set_pixmap},
};

constexpr luaL_Reg members[] = {{"play", guarded<play>},
                                {"on_update", guarded<on_update>},
                                {"mix", guarded<mix>},
                                {nullptr, nullptr}};
constexpr luaL_Reg metamethods[] = {{"__index", guarded<index<entity, field_table>>},
                                    {"__newindex", guarded<newindex<entity, field_table>>},
                                    {"__eq", guarded<equal<entity>>},
                                    {nullptr, nullptr}};
} // namespace

void push(lua_State* state, std::shared_ptr<entity> e) {
  push_new<entity>(state, std::move(e));
}

void register_entity(lua_State* state) {
  intern(state, field_table);
  define_class(state, {"Entity", "entity", members, metamethods, guarded<collect<entity>>});
}

std::vector<std::pair<std::string_view, std::string_view>> entity_fields() {
  return field_names<entity>(field_table);
}

} // namespace script
