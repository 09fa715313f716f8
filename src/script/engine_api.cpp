// Engine: the running game, shared between the script and the engine's own event manager.
#include "script/engine_api.hpp"

#include "audio/music.hpp"
#include "engine/engine.hpp"
#include "engine/loopable.hpp"
#include "input/statemanager.hpp"
#include "resources/resourcemanager.hpp"
#include "world/entity.hpp"

#include "script/api.hpp"
#include "script/binding.hpp"
#include "script/conversions.hpp"
#include "script/entity_api.hpp"
#include "script/entitydata.hpp"
#include "script/input_api.hpp"
#include "script/physics_api.hpp"
#include "script/view_api.hpp"

#include <memory>
#include <string>
#include <vector>

namespace script {
namespace {
// Binds the running game to Lua as a class whose members work on an engine shared with the host. A
// typical member fetches the engine through `receiver`, converts its arguments, makes a call on
// the engine or one of its managers and pushes the results. The tables near the end register the
// members wrapped in `guarded`, which drops the pins `receiver` took and turns engine exceptions
// into Lua errors. `register_engine` has to run before `push`, which needs the metatable it
// defines. `run` holds control for the whole game loop, with a collector step and input delivery
// attached for just that time.
bool on_main_thread(lua_State* state) {
  return state == main_thread(state);
}

// A step of Lua's collector at the end of every frame. The API allocates nothing per frame, so a
// game that allocates little would otherwise hardly ever collect, and the entities it destroyed
// would wait long for their handles to go.
class collector final : public loopable {
public:
  // The state is borrowed. `run` creates this object after its main thread check, so the state is
  // the main thread's.
  explicit collector(lua_State* state) : state_(state) {}
  // A size of 0 asks for one basic step, not a full cycle. The step may run finalizers, so `__gc`
  // of dropped handles can happen here, between the engine's own work.
  void loop(unsigned int) override { lua_gc(state_, LUA_GCSTEP, 0); }

private:
  lua_State* state_;
};

// Blocks until the engine's loop returns. The pin from `receiver` lasts as long, so a callback
// that calls `__gc` on the engine object empties it only after this member has ended.
int run(lua_State* state) {
  engine& e = receiver<engine>(state, "run");
  // Update callbacks run on the main thread; a loop inside a coroutine would run them under the
  // coroutine's feet.
  if (!on_main_thread(state)) {
    // Raised before anything is attached to the engine, so there is nothing to undo.
    return luaL_error(state, "Engine.run: call it from the main script, not a coroutine");
  }
  // Only while the loop runs inside this call: the engine outlives the interpreter.
  struct stepping {
    engine& e;
    std::shared_ptr<loopable> step;
    // Runs on a normal return, an engine exception and a Lua error alike, since all of them unwind
    // as C++ exceptions. The reference `e` is still good here: `guarded` gives the pin back after
    // these locals are gone.
    ~stepping() { e.remove_loopable(step); }
  } steps{e, std::make_shared<collector>(state)};
  e.add_loopable(steps.step);
  // Needs a name: a temporary would end before `e.run()` starts. Declared after `steps`, it is
  // destroyed first.
  const input_delivery delivery(state, e);
  e.run();
  return 0;
}

int spawn(lua_State* state) {
  push(state, receiver<engine>(state, "spawn").spawn());
  return 1;
}

int destroy(lua_State* state) {
  engine& e = receiver<engine>(state, "destroy");
  // A reference into the userdata's holder, not a copy. The pin keeps that holder filled even if
  // `__gc` is called meanwhile, so `target` can still be read after the engine has let the entity
  // go.
  const std::shared_ptr<entity>& target = shared<entity>(state, 2, "Engine", "destroy");
  e.destroy(target);
  // Still in the game when it is another engine's.
  if (!target->listed()) {
    forget_data(state, *target);
  }
  return 0;
}

int is_keydown(lua_State* state) {
  // The receiver is evaluated before the key, so a wrong object is reported first. A bad key
  // raises nothing: 12, 12.0 and "12" name the same key, while 12.5 is no key.
  const bool down = receiver<engine>(state, "is_keydown").is_keydown(to_key(state, 2));
  lua_pushboolean(state, down);
  return 1;
}

// The values of the table, in traversal order, as file names; the keys are ignored.
int prefetch(lua_State* state) {
  engine& e = receiver<engine>(state, "prefetch");
  // The conversions accept any value, but `lua_next` needs a real table, so this argument is
  // checked by hand.
  if (lua_type(state, 2) != LUA_TTABLE) {
    return luaL_error(state, "Engine.prefetch: expected a table of file names, got %s",
                      luaL_typename(state, 2));
  }
  std::vector<std::string> names;
  // Drops extra arguments, so the layout is known: the engine at 1, the table at 2, then the
  // traversal key at 3 and its value at 4.
  lua_settop(state, 2);
  lua_pushnil(state);
  while (lua_next(state, 2) != 0) {
    // Values that are neither strings nor numbers are not skipped: "a.png", 7 and true give
    // "a.png", "7" and an empty name.
    names.push_back(to_string(state, -1));
    // Pops the value alone; `lua_next` needs the key to find the next pair, and removes it itself
    // at the end.
    lua_pop(state, 1);
  }
  e.resourcemanager().prefetch(names);
  return 0;
}

// The clock, key presses, the mouse and quitting: beyond the core API.
int delta(lua_State* state) {
  lua_pushnumber(state, receiver<engine>(state, "delta").delta());
  return 1;
}

int elapsed(lua_State* state) {
  lua_pushnumber(state, receiver<engine>(state, "elapsed").elapsed());
  return 1;
}

int is_keypressed(lua_State* state) {
  // The reference stays valid while the key is converted because `receiver` pinned the engine.
  const engine& e = receiver<engine>(state, "is_keypressed");
  lua_pushboolean(state, e.statemanager().is_keypressed(to_key(state, 2)));
  return 1;
}

int is_keyreleased(lua_State* state) {
  const engine& e = receiver<engine>(state, "is_keyreleased");
  lua_pushboolean(state, e.statemanager().is_keyreleased(to_key(state, 2)));
  return 1;
}

int mouse_position(lua_State* state) {
  const auto [x, y] = receiver<engine>(state, "mouse_position").statemanager().mouse_position();
  // Two results, x then y, pushed as Lua integers; the wheel below gives floats.
  lua_pushinteger(state, x);
  lua_pushinteger(state, y);
  return 2;
}

int is_mousedown(lua_State* state) {
  const engine& e = receiver<engine>(state, "is_mousedown");
  // A value that is not a whole number asks about no button instead of raising an error.
  lua_pushboolean(state, e.statemanager().is_mousedown(to_button(state, 2)));
  return 1;
}

int is_mousepressed(lua_State* state) {
  const engine& e = receiver<engine>(state, "is_mousepressed");
  lua_pushboolean(state, e.statemanager().is_mousepressed(to_button(state, 2)));
  return 1;
}

int is_mousereleased(lua_State* state) {
  const engine& e = receiver<engine>(state, "is_mousereleased");
  lua_pushboolean(state, e.statemanager().is_mousereleased(to_button(state, 2)));
  return 1;
}

int mouse_wheel(lua_State* state) {
  const auto [x, y] = receiver<engine>(state, "mouse_wheel").statemanager().mouse_wheel();
  lua_pushnumber(state, x);
  lua_pushnumber(state, y);
  return 2;
}

int quit(lua_State* state) {
  receiver<engine>(state, "quit").quit();
  return 0;
}

// Beyond the core API: music that loops under the mixed sounds.
int play_music(lua_State* state) {
  engine& e = receiver<engine>(state, "play_music");
  const std::string name = to_string(state, 2);
  const double volume = to_volume(state, 3);
  // The music is constructed before the mixer is called, so if that throws, the script gets the
  // error and the mixer has not been touched. The mixer takes ownership. A missing volume plays at
  // 1, while false converts to 0.
  e.resourcemanager().mixer().play_music(std::make_unique<music>(name), volume);
  return 0;
}

int stop_music(lua_State* state) {
  receiver<engine>(state, "stop_music").resourcemanager().mixer().stop_music();
  return 0;
}

int set_music_volume(lua_State* state) {
  engine& e = receiver<engine>(state, "set_music_volume");
  // Called without a volume this sets 1, not 0, as `to_volume` treats no value and nil as full
  // volume.
  e.resourcemanager().mixer().set_music_volume(to_volume(state, 2));
  return 0;
}

// The strings are the names scripts see and may differ from the function, as "camera" does from
// `camera_of`. A new entry needs `guarded`, which alone gives back the pins `receiver` takes, and
// must stand before the null pair that ends the table.
constexpr luaL_Reg members[] = {{"run", guarded<run>},
                                {"spawn", guarded<spawn>},
                                {"destroy", guarded<destroy>},
                                {"is_keydown", guarded<is_keydown>},
                                {"prefetch", guarded<prefetch>},
                                // Beyond the core API.
                                {"delta", guarded<delta>},
                                {"elapsed", guarded<elapsed>},
                                {"is_keypressed", guarded<is_keypressed>},
                                {"is_keyreleased", guarded<is_keyreleased>},
                                {"mouse_position", guarded<mouse_position>},
                                {"is_mousedown", guarded<is_mousedown>},
                                {"is_mousepressed", guarded<is_mousepressed>},
                                {"is_mousereleased", guarded<is_mousereleased>},
                                {"mouse_wheel", guarded<mouse_wheel>},
                                {"quit", guarded<quit>},
                                {"play_music", guarded<play_music>},
                                {"stop_music", guarded<stop_music>},
                                {"set_music_volume", guarded<set_music_volume>},
                                {"on_input", guarded<on_input>},
                                {"start_text_input", guarded<start_text_input>},
                                {"stop_text_input", guarded<stop_text_input>},
                                {"is_text_input", guarded<is_text_input>},
                                {"set_pointer_visible", guarded<set_pointer_visible>},
                                {"is_pointer_visible", guarded<is_pointer_visible>},
                                {"set_relative_pointer", guarded<set_relative_pointer>},
                                {"is_relative_pointer", guarded<is_relative_pointer>},
                                {"set_pointer_grab", guarded<set_pointer_grab>},
                                {"is_pointer_grabbed", guarded<is_pointer_grabbed>},
                                {"gamepads", guarded<gamepads_list>},
                                {"gamepad_name", guarded<gamepad_name>},
                                {"is_gamepad_down", guarded<is_gamepad_down>},
                                {"is_gamepad_pressed", guarded<is_gamepad_pressed>},
                                {"is_gamepad_released", guarded<is_gamepad_released>},
                                {"gamepad_axis", guarded<gamepad_axis>},
                                {"set_gamepad_deadzone", guarded<set_gamepad_deadzone>},
                                {"gamepad_deadzone", guarded<gamepad_deadzone>},
                                {"gamepad_rumble", guarded<gamepad_rumble>},
                                {"push_input", guarded<push_input>},
                                {"attach_virtual_gamepad", guarded<attach_virtual_gamepad>},
                                {"set_virtual_gamepad_button", guarded<set_virtual_gamepad_button>},
                                {"set_virtual_gamepad_axis", guarded<set_virtual_gamepad_axis>},
                                {"detach_virtual_gamepad", guarded<detach_virtual_gamepad>},
                                {"virtual_gamepad_rumble", guarded<virtual_gamepad_rumble>},
                                // The camera, the logical size and the window at run time.
                                {"camera", guarded<camera_of>},
                                {"set_logical_size", guarded<set_logical_size>},
                                {"logical_size", guarded<logical_size>},
                                {"set_integer_scale", guarded<set_integer_scale>},
                                {"is_integer_scale", guarded<is_integer_scale>},
                                {"set_filter", guarded<set_filter>},
                                {"filter", guarded<filter>},
                                {"window_size", guarded<window_size>},
                                {"set_window_size", guarded<set_window_size>},
                                {"set_fullscreen", guarded<set_window_fullscreen>},
                                {"is_fullscreen", guarded<is_fullscreen>},
                                {"set_title", guarded<set_window_title>},
                                {"title", guarded<window_title>},
                                {"new_world", guarded<new_world>},
                                {nullptr, nullptr}};
// Without an `__index` here, lookups go to the class table. Assignment through an object reaches
// that table too, and only for names it already has. `__eq` compares the engines held, so separate
// handles to one engine are equal.
constexpr luaL_Reg metamethods[] = {{"__newindex", guarded<newindex<engine>>},
                                    {"__eq", guarded<equal<engine>>},
                                    {nullptr, nullptr}};
} // namespace

// Makes a new userdata at each call, which shares ownership of the engine until it is collected or
// released. A null pointer would give an object that acts as already released.
void push(lua_State* state, std::shared_ptr<engine> e) {
  push_new<engine>(state, std::move(e));
}

void register_engine(lua_State* state) {
  // The first name must equal `bound<engine>::name`, by which `push_new` looks up the metatable.
  // `collect` goes in its own slot because `__gc` does not belong in the metamethod table.
  define_class(state, {"Engine", "engine", members, metamethods, guarded<collect<engine>>});
}

} // namespace script
