// The members beyond the core API as scripts see them: the clock, Key and MouseButton, presses
// and releases, the mouse and quit.
#include "game.hpp"
#include "script/keynames.hpp"

#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <regex>
#include <string>

namespace {
// Test-only globals that queue platform events, so that a script decides in which frame they
// arrive: key(down, code, repeat), motion(x, y), button(down, index), wheel(x, y, flipped).
int key(lua_State* lua) {
  SDL_Event event{};
  event.type = lua_toboolean(lua, 1) != 0 ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.keysym.sym = static_cast<SDL_Keycode>(luaL_checkinteger(lua, 2));
  event.key.repeat = lua_toboolean(lua, 3) != 0 ? 1 : 0;
  SDL_PushEvent(&event);
  return 0;
}

int motion(lua_State* lua) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = static_cast<Sint32>(luaL_checkinteger(lua, 1));
  event.motion.y = static_cast<Sint32>(luaL_checkinteger(lua, 2));
  SDL_PushEvent(&event);
  return 0;
}

int button(lua_State* lua) {
  SDL_Event event{};
  event.type = lua_toboolean(lua, 1) != 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = static_cast<Uint8>(luaL_checkinteger(lua, 2));
  SDL_PushEvent(&event);
  return 0;
}

int wheel(lua_State* lua) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  event.wheel.preciseX = static_cast<float>(luaL_checknumber(lua, 1));
  event.wheel.preciseY = static_cast<float>(luaL_checknumber(lua, 2));
  event.wheel.direction =
      lua_toboolean(lua, 3) != 0 ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&event);
  return 0;
}

void events(lua_State* state) {
  lua_register(state, "key", key);
  lua_register(state, "motion", motion);
  lua_register(state, "button", button);
  lua_register(state, "wheel", wheel);
}

// What the script printed, without the frame-rate lines that a second of frames brings (the
// clock's test sleeps through more than that).
std::string run(const std::string& script) {
  tree t;
  t.file("scripts/main.lua", game_prelude + script);
  static const std::regex rate("^[0-9]+\\.[0-9]\n", std::regex::multiline);
  return std::regex_replace(play(t, events), rate, "");
}
} // namespace

TEST(input_api, key_is_an_enumeration_of_sdl_key_codes) {
  EXPECT_EQ(run(R"(
print(Key.a, Key.z, Key["0"], Key["9"], Key.left, Key.right, Key.up, Key.down)
print(Key.escape, Key["return"], Key.tab, Key.backspace, Key.space, Key["end"], Key.delete)
print(Key.lshift, Key.rshift, Key.lctrl, Key.rctrl, Key.lalt, Key.ralt, Key.f1, Key.f12)
print(Key.kp_enter, Key.kp_0, Key.q == string.byte("q"), Key.A, Key.unknown, Key[97])
print(KeyEvent.q, KeyEvent.left, KeyEvent.w, KeyEvent.space)
print(pcall(function() Key.a = 1 end))
print(pcall(function() Key.newkey = 1 end))
print(Key.a, rawget(Key, "a"), next(Key), getmetatable(Key))
local n, all_integers = 0, true
for name, code in pairs(Key) do
  n = n + 1
  all_integers = all_integers and math.type(code) == "integer" and type(name) == "string"
end
print(n, all_integers)
print(MouseButton.left, MouseButton.middle, MouseButton.right, MouseButton.x1, MouseButton.x2)
print(pcall(function() MouseButton.left = 2 end))
)"),
            "97\t122\t48\t57\t1073741904\t1073741903\t1073741906\t1073741905\n"
            "27\t13\t9\t8\t32\t1073741901\t127\n"
            "1073742049\t1073742053\t1073742048\t1073742052\t1073742050\t1073742054\t"
            "1073741882\t1073741893\n"
            "1073741912\t1073741922\ttrue\tnil\tnil\tnil\n"
            "nil\tnil\t119\t32\n"
            "false\t[string \"...\"]:11: sol: cannot modify the elements of an enumeration table\n"
            "false\t[string \"...\"]:12: sol: cannot modify the elements of an enumeration table\n"
            "97\tnil\tnil\tfalse\n" +
                std::to_string(std::size(script::key_names)) +
                "\ttrue\n"
                "1\t2\t3\t4\t5\n"
                "false\t[string \"...\"]:21: sol: cannot modify the elements of an enumeration "
                "table\n");
}

// Every key of SDL's default layout has a name in Key, and no two names share a code.
TEST(input_api, key_names_every_key_of_the_keyboard_once) {
  sdl_init sdl(SDL_INIT_VIDEO);
  std::map<int, std::string> names;
  for (const auto& [name, code] : script::key_names) {
    EXPECT_TRUE(names.emplace(code, name).second) << name << " and " << names[code];
  }
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    const SDL_Keycode code = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    EXPECT_TRUE(code == SDLK_UNKNOWN || names.contains(code))
        << SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode)) << " gives " << code;
  }
}

// One line per frame: frame, then for w, a tap of q, a held right arrow: pressed, released, held.
TEST(input_api, presses_and_releases_are_seen_even_within_one_frame) {
  EXPECT_EQ(run(R"(
local function state(code)
  return (engine:is_keypressed(code) and "p" or "-") .. (engine:is_keyreleased(code) and "r" or "-")
    .. (engine:is_keydown(code) and "h" or "-")
end
engine:spawn():on_update(function()
  print(frame, state(Key.w), state(Key.q), state(Key.right))
  if frame == 1 then key(true, Key.w) key(true, Key.q) key(false, Key.q) key(true, Key.right) end
  if frame == 2 then key(true, Key.w, true) key(true, Key.right, true) end
  if frame == 3 then key(false, Key.w) key(true, Key.q) end
  if frame == 4 then key(false, Key.q) key(false, Key.right) key(true, Key.right) end
  if frame == 6 then engine:quit() end
end)
engine:run()
print(engine:is_keypressed(Key.right), engine:is_keyreleased(Key.right))
)"),
            "1\t---\t---\t---\n"
            "2\tp-h\tpr-\tp-h\n"
            "3\t--h\t---\t--h\n"
            "4\t-r-\tp-h\t--h\n"
            "5\t---\t-r-\tprh\n"
            "6\t---\t---\t--h\n"
            "false\tfalse\n");
}

TEST(input_api, key_and_button_arguments_convert_like_is_keydown) {
  struct conversion {
    const char* argument;
    const char* result;
  };
  // q tapped and the left button clicked in frame 1, asked in frame 2.
  const conversion cases[] = {
      {"113", "true\ttrue"},         {"113.0", "true\ttrue"},   {"'113'", "true\ttrue"},
      {"2^32 + 113", "true\ttrue"},  {"113.5", "false\tfalse"}, {"'q'", "false\tfalse"},
      {"nil", "false\tfalse"},       {"{}", "false\tfalse"},    {"0/0", "false\tfalse"},
      {"math.huge", "false\tfalse"}, {"-1", "false\tfalse"},    {"Key.w", "false\tfalse"},
  };
  std::string script = R"(
engine:spawn():on_update(function()
  if frame == 1 then key(true, Key.q) key(false, Key.q) end
  if frame == 2 then
)";
  std::string expected;
  for (const auto& [argument, result] : cases) {
    script +=
        fmt::format("    print(engine:is_keypressed({0}), engine:is_keyreleased({0}))\n", argument);
    expected += std::string(result) + "\n";
  }
  script += "    engine:quit()\n  end\nend)\nengine:run()\n";
  EXPECT_EQ(run(script), expected);

  const conversion buttons[] = {
      {"1", "true\ttrue\ttrue"},      {"1.0", "true\ttrue\ttrue"},
      {"'1'", "true\ttrue\ttrue"},    {"2^32 + 1", "true\ttrue\ttrue"},
      {"1.5", "false\tfalse\tfalse"}, {"nil", "false\tfalse\tfalse"},
      {"257", "false\tfalse\tfalse"}, {"-255", "false\tfalse\tfalse"},
      {"3", "false\tfalse\tfalse"},
  };
  script = R"(
engine:spawn():on_update(function()
  if frame == 1 then button(true, MouseButton.left) end
  if frame == 2 then
)";
  expected.clear();
  for (const auto& [argument, result] : buttons) {
    script += fmt::format("    print(engine:is_mousedown({0}), engine:is_mousepressed({0}), "
                          "engine:is_mousedown({0}) and not engine:is_mousereleased({0}))\n",
                          argument);
    expected += std::string(result) + "\n";
  }
  script += "    engine:quit()\n  end\nend)\nengine:run()\n";
  EXPECT_EQ(run(script), expected);
}

TEST(input_api, mouse_position_buttons_and_wheel) {
  EXPECT_EQ(run(R"(
local function buttons()
  local text = ""
  for _, b in ipairs({MouseButton.left, MouseButton.right, MouseButton.x2}) do
    text = text .. (engine:is_mousepressed(b) and "p" or "-") .. (engine:is_mousereleased(b) and "r" or "-")
      .. (engine:is_mousedown(b) and "h" or "-") .. " "
  end
  return text
end
print(engine:mouse_position())
print(engine:mouse_wheel())
engine:spawn():on_update(function()
  local x, y = engine:mouse_position()
  local dx, dy = engine:mouse_wheel()
  print(frame, x, y, dx, dy, buttons())
  if frame == 1 then motion(10, 20) motion(30, -5) button(true, 1) wheel(0.5, 1, false) wheel(0, 2, false) end
  if frame == 2 then button(true, 5) button(false, 5) button(true, 3) wheel(1, 1, true) end
  if frame == 3 then button(false, 1) button(false, 3) end
  if frame == 4 then engine:quit() end
end)
engine:run()
print(math.type((engine:mouse_position())), math.type((engine:mouse_wheel())))
)"),
            "0\t0\n"
            "0.0\t0.0\n"
            "1\t0\t0\t0.0\t0.0\t--- --- --- \n"
            "2\t30\t-5\t0.5\t3.0\tp-h --- --- \n"
            "3\t30\t-5\t-1.0\t-1.0\t--h p-h pr- \n"
            "4\t30\t-5\t0.0\t0.0\t-r- -r- --- \n"
            "integer\tfloat\n");
}

TEST(input_api, clock_counts_frames_in_seconds_and_limits_a_stall) {
  EXPECT_EQ(run(R"(
print(engine:delta(), engine:elapsed())
sleep(300) -- before run: no frame's time
local last = 0
engine:spawn():on_update(function()
  local delta, elapsed = engine:delta(), engine:elapsed()
  if frame == 1 then
    print("first", delta == 1 / 60, elapsed, math.type(delta))
    sleep(20)
  elseif frame == 2 then
    print("second", delta >= 0.02 and delta < 0.25, elapsed == delta)
    sleep(400)
  elseif frame == 3 then
    print("after a stall", delta, elapsed >= 0.42)
  else
    print("later", delta < 0.25, elapsed > last, math.abs(elapsed - last - delta) < 1e-9)
    engine:quit()
  end
  last = elapsed
end)
engine:run()
)"),
            "0.0\t0.0\n"
            "first\ttrue\t0.0\tfloat\n"
            "second\ttrue\ttrue\n"
            "after a stall\t0.25\ttrue\n"
            "later\ttrue\ttrue\ttrue\n");
}

TEST(input_api, quit_ends_run_after_the_frame) {
  EXPECT_EQ(run(R"(
engine:spawn():on_update(function()
  print("quitting in frame", frame)
  if frame == 2 then engine:quit() engine:quit() end
end)
engine:spawn():on_update(function() print("still updated", frame) end)
engine:run()
print("run returned after frame", frame)
engine:run()
print("again", frame)
)"),
            "quitting in frame\t1\nstill updated\t1\n"
            "quitting in frame\t2\nstill updated\t2\n"
            "run returned after frame\t2\nagain\t2\n");
  EXPECT_EQ(run("engine:quit() engine:run() print('no frame', frame)\n"), "no frame\t0\n");
}

TEST(input_api, members_check_their_receiver) {
  std::string script;
  std::string expected;
  for (const char* member :
       {"delta", "elapsed", "is_keypressed", "is_keyreleased", "mouse_position", "is_mousedown",
        "is_mousepressed", "is_mousereleased", "mouse_wheel", "quit"}) {
    script += fmt::format("print(select(2, pcall(engine.{}, Point.new(1, 2), 1)))\n", member);
    expected += fmt::format("Engine.{0}: expected an Engine before the colon, as in "
                            "object:{0}(...), got Point\n",
                            member);
  }
  script += "debug.getmetatable(engine).__gc(engine) "
            "print(select(2, pcall(Engine.quit, engine)))\n";
  expected += "Engine.quit: the Engine has been released by __gc\n";
  EXPECT_EQ(run(script), expected);
}
