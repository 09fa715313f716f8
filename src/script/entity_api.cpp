// Entity: an object of the game world, shared between the script and the entity manager. Its
// fields are read and written here directly, and its update callback is called from here: both
// run for every entity in every frame.
#include "script/entity_api.hpp"

#include "script/api.hpp"
#include "script/binding.hpp"
#include "script/conversions.hpp"
#include "script/entitydata.hpp"
#include "script/shapes_api.hpp"
#include "script/text_api.hpp"
#include "world/entity.hpp"

#include <lauxlib.h>

namespace script {
namespace {
// An update callback: the Lua value, called on the main thread with the entity's own handle.
//
// Both sit in the registry, so that a frame finds them by index, and this small object sits
// inside the entity, so that a frame finds it without a pointer of its own. The handle is an
// Entity object of its own; it shares the entity, which in turn holds this callback, and the
// function may reach the entity too (a per-entity table it captures): loops the collector cannot
// see. They last only while the entity is listed, which is what keeps a callback the script
// dropped alive; the entity lets its callback go when it leaves the passes, and only a listed
// entity gets one. A callback set in place of another keeps its handle. Entities still listed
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
  void call(entity&) override {
    lua_rawgeti(main_, LUA_REGISTRYINDEX, function_);
    lua_rawgeti(main_, LUA_REGISTRYINDEX, handle_);
    lua_call(main_, 1, 0);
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
  // A destroyed entity is never called again: holding the value would only keep what it
  // captures alive.
  if (!e.listed()) {
    return 0;
  }
  lua_settop(state, 2);
  // Taken now rather than in the first frame, next to the callback in the registry.
  if (const auto* previous = dynamic_cast<const luaupdater*>(e.onupdate())) {
    lua_rawgeti(state, LUA_REGISTRYINDEX, previous->handle());
  } else {
    push(state, e.shared_from_this());
  }
  const void* object = lua_touserdata(state, -1);
  const int handle = luaL_ref(state, LUA_REGISTRYINDEX);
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

// Beyond the core API: what an entity shows besides its image, and how.

int get_red(lua_State* state, entity& e) {
  lua_pushinteger(state, e.get_red());
  return 1;
}

int get_green(lua_State* state, entity& e) {
  lua_pushinteger(state, e.get_green());
  return 1;
}

int get_blue(lua_State* state, entity& e) {
  lua_pushinteger(state, e.get_blue());
  return 1;
}

void set_red(lua_State* state, entity& e, int value) {
  e.set_red(to_uchar(state, value));
}

void set_green(lua_State* state, entity& e, int value) {
  e.set_green(to_uchar(state, value));
}

void set_blue(lua_State* state, entity& e, int value) {
  e.set_blue(to_uchar(state, value));
}

int get_scale(lua_State* state, entity& e) {
  lua_pushnumber(state, e.get_scale());
  return 1;
}

void set_scale(lua_State* state, entity& e, int value) {
  e.set_scale(to_double(state, value));
}

int get_layer(lua_State* state, entity& e) {
  lua_pushinteger(state, e.get_layer());
  return 1;
}

void set_layer(lua_State* state, entity& e, int value) {
  e.set_layer(to_int(state, value));
}

int get_text(lua_State* state, entity& e) {
  if (const std::string* text = e.get_text()) {
    lua_pushlstring(state, text->data(), text->size());
  } else {
    lua_pushnil(state);
  }
  return 1;
}

// nil stops showing text; anything else converts as the core's strings do.
void set_text(lua_State* state, entity& e, int value) {
  if (lua_isnil(state, value)) {
    e.clear_text();
  } else {
    e.set_text(to_string(state, value));
  }
}

int get_font(lua_State* state, entity& e) {
  const std::string& name = e.get_font();
  if (name.empty()) {
    lua_pushnil(state);
  } else {
    lua_pushlstring(state, name.data(), name.size());
  }
  return 1;
}

void set_font(lua_State* state, entity& e, int value) {
  e.set_font(to_string(state, value));
}

int get_font_size(lua_State* state, entity& e) {
  lua_pushinteger(state, e.get_font_size());
  return 1;
}

void set_font_size(lua_State* state, entity& e, int value) {
  e.set_font_size(to_int(state, value));
}

// The entity's own table (entitydata.hpp); the object asked is at 1.
int get_data(lua_State* state, entity& e) {
  push_data(state, 1, e);
  return 1;
}

int set_source(lua_State* state) {
  entity& e = receiver<entity>(state, "set_source");
  e.set_source(to_int(state, 2), to_int(state, 3), to_int(state, 4), to_int(state, 5));
  return 0;
}

int clear_source(lua_State* state) {
  receiver<entity>(state, "clear_source").clear_source();
  return 0;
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
    {"text", get_text, set_text},
    {"red", get_red, set_red},
    {"green", get_green, set_green},
    {"blue", get_blue, set_blue},
    {"scale", get_scale, set_scale},
    {"layer", get_layer, set_layer},
    {"font", get_font, set_font},
    {"font_size", get_font_size, set_font_size},
    {"data", get_data, nullptr},
    {"wrap", get_wrap, set_wrap},
    {"align", get_align, set_align},
    {"line_spacing", get_line_spacing, set_line_spacing},
    {"direction", get_direction, set_direction},
    {"script", get_script, set_script},
};

constexpr luaL_Reg members[] = {{"play", guarded<play>},
                                {"on_update", guarded<on_update>},
                                {"mix", guarded<mix>},
                                {"set_source", guarded<set_source>},
                                {"clear_source", guarded<clear_source>},
                                {"set_rect", guarded<set_rect>},
                                {"set_circle", guarded<set_circle>},
                                {"set_line", guarded<set_line>},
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
  register_entity_data(state);
  define_class(state, {"Entity", "entity", members, metamethods, guarded<collect<entity>>});
}

std::vector<std::pair<std::string_view, std::string_view>> entity_fields() {
  return field_names<entity>(field_table);
}

} // namespace script
