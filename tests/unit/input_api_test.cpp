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
// arrive: key(down, code, repeat, scancode, modifiers), motion(x, y, dx, dy),
// button(down, index, x, y, clicks), wheel(x, y, flipped), text(utf8),
// editing(utf8, start, length), focus(gained), quit_event().
int key(lua_State* lua) {
  SDL_Event event{};
  // Lua truth decides: false, nil or a missing argument gives a release, while 0 counts as true
  // and gives a press.
  event.type = lua_toboolean(lua, 1) != 0 ? SDL_KEYDOWN : SDL_KEYUP;
  // The key code is required. A value with no integer form raises a Lua error here, before
  // anything is queued.
  event.key.keysym.sym = static_cast<SDL_Keycode>(luaL_checkinteger(lua, 2));
  event.key.repeat = lua_toboolean(lua, 3) != 0 ? 1 : 0;
  // Scan code and modifiers default to 0, so scripts that care about the key code alone can leave
  // them out.
  event.key.keysym.scancode = static_cast<SDL_Scancode>(luaL_optinteger(lua, 4, 0));
  event.key.keysym.mod = static_cast<Uint16>(luaL_optinteger(lua, 5, 0));
  // SDL copies the event into its queue, so the local may go out of scope. The engine meets it
  // when it next polls, which is why scripts see the effect one frame later.
  SDL_PushEvent(&event);
  return 0;
}

int motion(lua_State* lua) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = static_cast<Sint32>(luaL_checkinteger(lua, 1));
  event.motion.y = static_cast<Sint32>(luaL_checkinteger(lua, 2));
  // The relative motion is not worked out from earlier positions: a script that wants dx and dy
  // has to pass them, otherwise they are 0.
  event.motion.xrel = static_cast<Sint32>(luaL_optinteger(lua, 3, 0));
  event.motion.yrel = static_cast<Sint32>(luaL_optinteger(lua, 4, 0));
  SDL_PushEvent(&event);
  return 0;
}

int button(lua_State* lua) {
  SDL_Event event{};
  event.type = lua_toboolean(lua, 1) != 0 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  // The cast keeps the low 8 bits, the width of SDL's button field, so scripts should pass small
  // numbers here.
  event.button.button = static_cast<Uint8>(luaL_checkinteger(lua, 2));
  event.button.x = static_cast<Sint32>(luaL_optinteger(lua, 3, 0));
  event.button.y = static_cast<Sint32>(luaL_optinteger(lua, 4, 0));
  // Clicks default to 1, a single click; 2 stands for the second press of a double click.
  event.button.clicks = static_cast<Uint8>(luaL_optinteger(lua, 5, 1));
  SDL_PushEvent(&event);
  return 0;
}

int wheel(lua_State* lua) {
  SDL_Event event{};
  event.type = SDL_MOUSEWHEEL;
  // The fractional fields are the ones filled in, so that a script can send half a notch, such as
  // 0.5. The whole-number fields beside them are not set.
  event.wheel.preciseX = static_cast<float>(luaL_checknumber(lua, 1));
  event.wheel.preciseY = static_cast<float>(luaL_checknumber(lua, 2));
  // The direction is set apart from the amounts, which stay as given: turning the signs of a
  // flipped wheel is left to the code under test.
  event.wheel.direction =
      lua_toboolean(lua, 3) != 0 ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
  SDL_PushEvent(&event);
  return 0;
}

int text(lua_State* lua) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  // The text is copied into the event's fixed array and cut to fit it with its terminating zero,
  // so a test's text has to be short to arrive whole.
  SDL_strlcpy(event.text.text, luaL_checkstring(lua, 1), sizeof event.text.text);
  SDL_PushEvent(&event);
  return 0;
}

int editing(lua_State* lua) {
  SDL_Event event{};
  event.type = SDL_TEXTEDITING;
  SDL_strlcpy(event.edit.text, luaL_checkstring(lua, 1), sizeof event.edit.text);
  // Start and length are passed on unchecked against the text, and both are required, unlike the
  // optional numbers of the mouse and key functions.
  event.edit.start = static_cast<Sint32>(luaL_checkinteger(lua, 2));
  event.edit.length = static_cast<Sint32>(luaL_checkinteger(lua, 3));
  SDL_PushEvent(&event);
  return 0;
}

int focus(lua_State* lua) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  // Focus is not an event type of its own: it is a window event whose inner code tells gained from
  // lost.
  event.window.event = static_cast<Uint8>(lua_toboolean(lua, 1) != 0 ? SDL_WINDOWEVENT_FOCUS_GAINED
                                                                     : SDL_WINDOWEVENT_FOCUS_LOST);
  SDL_PushEvent(&event);
  return 0;
}

// Queues the platform's own quit request, which travels through the event queue and reaches an
// input callback in its turn, unlike a script's direct call of engine:quit().
int quit_event(lua_State*) {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  return 0;
}

// Passed to play() as its `extend`, so these globals are set after the script API is registered
// and before the script is loaded. A name the API also used would be replaced.
void events(lua_State* state) {
  lua_register(state, "key", key);
  lua_register(state, "motion", motion);
  lua_register(state, "button", button);
  lua_register(state, "wheel", wheel);
  lua_register(state, "text", text);
  lua_register(state, "editing", editing);
  lua_register(state, "focus", focus);
  lua_register(state, "quit_event", quit_event);
}

// What the script printed, without the frame-rate lines that a second of frames brings (the
// clock's test sleeps through more than that).
std::string run(const std::string& script) {
  tree t;
  t.file("scripts/main.lua", game_prelude + script);
  // With multiline, ^ matches at each line start, so a line holding nothing but a number with one
  // decimal, such as "60.1", is removed. "0.0\t0.0" stays, because a tab follows its first number.
  // A script that prints one such number alone on a line would lose it. The pattern is static so
  // that it is compiled once for all runs.
  static const std::regex rate("^[0-9]+\\.[0-9]\n", std::regex::multiline);
  // An error that ends the script is not lost: play() appends it as an "error: " line, and the
  // comparison in the test then fails with its text.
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
  // The key map is asked for below, so SDL's video part is started first and stays up until the
  // test ends.
  sdl_init sdl(SDL_INIT_VIDEO);
  std::map<int, std::string> names;
  for (const auto& [name, code] : script::key_names) {
    // emplace leaves the map alone when the code is already there and says so, which lets the
    // message give both the new name and the one that had the code first.
    EXPECT_TRUE(names.emplace(code, name).second) << name << " and " << names[code];
  }
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    const SDL_Keycode code = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    // Scan codes that the layout gives no key are skipped. The check runs one way: a name in Key
    // whose code no scan code gives is not reported.
    EXPECT_TRUE(code == SDLK_UNKNOWN || names.contains(code))
        << SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode)) << " gives " << code;
  }
}

// One line per frame: frame, then for w, a tap of q, a held right arrow: pressed, released, held.
TEST(input_api, presses_and_releases_are_seen_even_within_one_frame) {
  // Input queued during one frame's updates is taken in before the next frame's, so each line
  // shows what the frame before it did. The tap of q in frame 1 reads "pr-" in frame 2: pressed
  // and released, but no longer held. The repeats sent in frame 2 give no new press, so frame 3
  // shows "--h". Releasing and pressing right again in frame 4 gives "prh" in frame 5, all three
  // at once.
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
    // Script and expected output grow in the same loop, one printed line for each case, so a
    // mismatch points to the case at that position. {0} puts the argument's source text into both
    // calls.
    script +=
        fmt::format("    print(engine:is_keypressed({0}), engine:is_keyreleased({0}))\n", argument);
    expected += std::string(result) + "\n";
  }
  script += "    engine:quit()\n  end\nend)\nengine:run()\n";
  EXPECT_EQ(run(script), expected);

  // 257 and -255 would both become 1 if cut to 8 bits, the width of SDL's button field, so their
  // false answers show that this does not happen. 2^32 + 1 is still cut to 32 bits and finds the
  // left button. Button 3 is valid but was not pressed.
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
  // Both strings are used again, so the key cases have to be cleared out before the button cases
  // are added. The script above was replaced by assignment.
  expected.clear();
  for (const auto& [argument, result] : buttons) {
    // The button is pressed and not let go, so the third column asks for held and not released.
    // For an argument that finds no button the first half is already false.
    script += fmt::format("    print(engine:is_mousedown({0}), engine:is_mousepressed({0}), "
                          "engine:is_mousedown({0}) and not engine:is_mousereleased({0}))\n",
                          argument);
    expected += std::string(result) + "\n";
  }
  script += "    engine:quit()\n  end\nend)\nengine:run()\n";
  EXPECT_EQ(run(script), expected);
}

TEST(input_api, mouse_position_buttons_and_wheel) {
  // Motions within a frame leave the last position, 30 and -5, while wheel turns add up: 0.5 + 0
  // and 1 + 2 give 0.5 and 3.0. The flipped turn of 1 and 1 counts as -1 each, and the sums are
  // back at 0.0 in frame 4, while the position stays. The inner parentheses in the last line cut
  // each call to its first result, as math.type would otherwise be handed two values.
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
  // The first frame has no predecessor to measure from, so its delta is a fixed 1/60 and elapsed
  // stays 0.0; the sleep before run leaves no trace. In frame 2 elapsed equals delta, so that 1/60
  // was not added to it. The 400 ms stall shows the two part: delta stops at 0.25, while elapsed
  // takes the full time and reaches at least 0.02 + 0.4 = 0.42. The other checks use ranges,
  // because a sleep may last longer than asked.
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
  // The second entity still prints in frame 2, so quitting does not cut the running frame short,
  // and calling quit twice is the same as once. The later run returns at once with frame still 2:
  // the request stays in force after run has returned.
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
  // Asked for before run, quit leaves no frame at all: the counter is still 0.
  EXPECT_EQ(run("engine:quit() engine:run() print('no frame', frame)\n"), "no frame\t0\n");
}

TEST(input_api, members_check_their_receiver) {
  std::string script;
  std::string expected;
  // A new Engine member that checks its receiver belongs in this list. The expected message is
  // built from the same name, so nothing else has to change.
  for (const char* member : {"delta",
                             "elapsed",
                             "is_keypressed",
                             "is_keyreleased",
                             "mouse_position",
                             "is_mousedown",
                             "is_mousepressed",
                             "is_mousereleased",
                             "mouse_wheel",
                             "quit",
                             "on_input",
                             "start_text_input",
                             "stop_text_input",
                             "is_text_input",
                             "set_pointer_visible",
                             "is_pointer_visible",
                             "set_relative_pointer",
                             "is_relative_pointer",
                             "set_pointer_grab",
                             "is_pointer_grabbed"}) {
    // The member is taken with a dot and given a Point as its receiver, which is what a mistaken
    // colon call amounts to. The extra 1 serves members that take an argument: the complaint must
    // still be about the receiver. select(2, ...) drops pcall's false and leaves the message.
    script += fmt::format("print(select(2, pcall(engine.{}, Point.new(1, 2), 1)))\n", member);
    expected += fmt::format("Engine.{0}: expected an Engine before the colon, as in "
                            "object:{0}(...), got Point\n",
                            member);
  }
  // This has to come last, since the engine cannot be used once its __gc has been run by hand. The
  // call then fails with a message of its own instead of touching a released object.
  script += "debug.getmetatable(engine).__gc(engine) "
            "print(select(2, pcall(Engine.quit, engine)))\n";
  expected += "Engine.quit: the Engine has been released by __gc\n";
  EXPECT_EQ(run(script), expected);
}

// A script prelude for the tests of on_input: `log(event)` prints an event's kind by name and
// its fields in name order.
const std::string show_events = R"(
local kinds = {}
for name, value in pairs(Input) do kinds[value] = name end
function log(event)
  local names = {}
  for name in pairs(event) do if name ~= "kind" then names[#names + 1] = name end end
  table.sort(names)
  local line = {kinds[event.kind]}
  for _, name in ipairs(names) do line[#line + 1] = name .. "=" .. tostring(event[name]) end
  print(table.concat(line, " "))
end
)";

TEST(input_api, every_click_and_tap_in_one_frame_is_one_callback_in_order) {
  // The x of each click is its number in the loop, so the joined text shows order as well as
  // count: 20 clicks make 40 events and 10 taps make 20, 60 in all. The frame's pressed answers
  // work beside the callback and still say true, but they could not tell one click from twenty.
  EXPECT_EQ(run(R"(
local seen = {}
engine:on_input(function(event)
  seen[#seen + 1] = event.kind == Input.mousedown and "d" .. event.x
    or event.kind == Input.mouseup and "u" .. event.x
    or event.kind == Input.keydown and "k" or event.kind == Input.keyup and "K" or "?"
end)
engine:spawn():on_update(function()
  if frame == 1 then
    for i = 1, 20 do button(true, MouseButton.left, i) button(false, MouseButton.left, i) end
    for _ = 1, 10 do key(true, Key.space) key(false, Key.space) end
  elseif frame == 2 then
    print(#seen, table.concat(seen, " "))
    print(engine:is_mousepressed(MouseButton.left), engine:is_keypressed(Key.space))
    engine:quit()
  end
end)
engine:run()
)"),
            "60\td1 u1 d2 u2 d3 u3 d4 u4 d5 u5 d6 u6 d7 u7 d8 u8 d9 u9 d10 u10 d11 u11 d12 u12 "
            "d13 u13 d14 u14 d15 u15 d16 u16 d17 u17 d18 u18 d19 u19 d20 u20 k K k K k K k K k K "
            "k K k K k K k K k K\n"
            "true\ttrue\n");
}

TEST(input_api, each_kind_of_event_carries_its_fields) {
  // The modifier masks mix left and right keys, and either side sets the same field: 0x0040 and
  // 0x0080 both show as ctrl=true. Wheel amounts arrive with a flipped direction already worked
  // in, so 1 and 3 become -1.0 and -3.0. The texts hold characters of several bytes, to show that
  // they come through unbroken. quit_event() comes last and is what ends the run, as this script
  // has no other way to stop.
  EXPECT_EQ(run(show_events + R"(
engine:on_input(log)
engine:spawn():on_update(function()
  if frame == 1 then
    key(true, Key.a, false, 4, 0x0001 | 0x0040) key(true, Key.a, true, 4, 0x0400)
    key(false, Key.a, false, 4, 0x0200 | 0x0080)
    button(true, MouseButton.right, 5, 6, 2) button(false, MouseButton.left, 7, 8, 1)
    wheel(0.5, -2, false) wheel(1, 3, true) motion(10, 20, -3, 4)
    text("é!") editing("かな", 1, 2) focus(false) focus(true) quit_event()
  end
end)
engine:run()
)"),
            "keydown alt=false ctrl=true gui=false is_repeat=false key=97 scancode=4 shift=true\n"
            "keydown alt=false ctrl=false gui=true is_repeat=true key=97 scancode=4 shift=false\n"
            "keyup alt=true ctrl=true gui=false is_repeat=false key=97 scancode=4 shift=false\n"
            "mousedown button=3 clicks=2 x=5 y=6\n"
            "mouseup button=1 clicks=1 x=7 y=8\n"
            "mousewheel x=0.5 y=-2.0\n"
            "mousewheel x=-1.0 y=-3.0\n"
            "mousemotion dx=-3 dy=4 x=10 y=20\n"
            "textinput text=é!\n"
            "textediting length=2 start=1 text=かな\n"
            "focuslost\n"
            "focusgained\n"
            "quit\n");
}

// When the callback raises at b, frame is still 1, because input is delivered before the frame's
// updates. Key b already counts as held, so key state changes before the callback is called, while
// c is still queued and opens the next run. In the second script the entity spawned by the
// callback is updated in that same frame, 2. Key d prints nothing, since c removed the callback.
// Key f still arrives after e has asked to quit, and destroys an entity that e had already
// destroyed, without an error.
TEST(input_api, input_callbacks_that_raise_replace_quit_spawn_and_destroy) {
  // A callback that raises ends run with its error; the events after it wait for the next run.
  EXPECT_EQ(run(R"(
engine:on_input(function(event)
  if event.key == Key.b then error("no b", 0) end
  print("key", event.key)
end)
engine:spawn():on_update(function()
  if frame == 1 then key(true, Key.a) key(true, Key.b) key(true, Key.c) end
  if frame == 3 then engine:quit() end
end)
print(pcall(engine.run, engine))
print(frame, engine:is_keydown(Key.b), engine:is_keydown(Key.c))
engine:run()
print(frame)
)"),
            "key\t97\nfalse\tno b\n1\ttrue\tfalse\nkey\t99\n3\n");
  // Replacing itself takes effect from the next event; nil stops delivery; quit lets the
  // frame's other events through; spawning and destroying work as in an update.
  EXPECT_EQ(run(R"(
local spawned
local function second(event)
  print("second", event.key)
  if event.key == Key.c then engine:on_input(nil) end
end
engine:on_input(function(event)
  print("first", event.key)
  engine:on_input(second)
  spawned = engine:spawn()
  spawned:on_update(function() print("spawned updated", frame) end)
end)
engine:spawn():on_update(function()
  if frame == 1 then key(true, Key.a) key(true, Key.b) key(true, Key.c) key(true, Key.d) end
  if frame == 2 then
    engine:on_input(function(event)
      print("third", event.key)
      engine:quit()
      engine:destroy(spawned)
    end)
    key(true, Key.e) key(true, Key.f)
  end
end)
engine:run()
print("ended", frame)
)"),
            "first\t97\nsecond\t98\nsecond\t99\nspawned updated\t2\nthird\t101\nthird\t102\n"
            "ended\t3\nentity::~entity(), id: TODO\n");
}

// The first 5000 motions are split as 4096 + 904, so none is dropped by the limit. In the second
// half the key press is queued behind 5000 motions: seeing it in the very next frame proves that
// the whole queue was emptied, which a count of 0 alone would not show.
TEST(input_api, a_frame_takes_a_bounded_number_of_events_while_a_callback_listens) {
  // 5000 events: a listening frame takes 4096, the next the rest; with no callback the frame
  // drains the queue as it always has.
  EXPECT_EQ(run(R"(
local count = 0
engine:on_input(function() count = count + 1 end)
engine:spawn():on_update(function()
  if frame == 1 then for _ = 1, 5000 do motion(1, 1) end end
  if frame == 2 or frame == 3 then print(frame, count) count = 0 end
  if frame == 3 then
    engine:on_input(nil)
    for _ = 1, 5000 do motion(1, 1) end
    key(true, Key.z)
  end
  if frame == 4 then print(frame, count, engine:is_keypressed(Key.z)) engine:quit() end
end)
engine:run()
)"),
            "2\t4096\n3\t904\n4\t0\ttrue\n");
}

TEST(input_api, on_input_takes_a_function_or_nil) {
  // A missing argument counts as nil and removes the callback, and arguments after the first are
  // ignored, so both calls in the last line succeed. The refused values are reported by their Lua
  // type, with no position before the message because pcall calls the member directly.
  EXPECT_EQ(run(R"(
for _, value in ipairs({1, "f", {}, true}) do print(select(2, pcall(engine.on_input, engine, value))) end
print(pcall(engine.on_input, engine)) print(pcall(engine.on_input, engine, nil, 1))
)"),
            "Engine.on_input: expected a function, got number\n"
            "Engine.on_input: expected a function, got string\n"
            "Engine.on_input: expected a function, got table\n"
            "Engine.on_input: expected a function, got boolean\n"
            "true\ntrue\n");
}

TEST(input_api, text_input_and_the_pointer_can_be_switched) {
  // Text input is stopped first, so that the test does not depend on whether it starts out on. The
  // switches go by Lua truth: 1 shows the pointer and nil lets go of the grab. A relative mode
  // that SDL refuses raises SDL's own message, and the setting then still reads false.
  EXPECT_EQ(run(R"(
engine:stop_text_input() print(engine:is_text_input())
engine:start_text_input() print(engine:is_text_input())
engine:stop_text_input() print(engine:is_text_input())
engine:set_pointer_visible(false) print(engine:is_pointer_visible())
engine:set_pointer_visible(1) print(engine:is_pointer_visible())
engine:set_pointer_grab(true) print(engine:is_pointer_grabbed())
engine:set_pointer_grab(nil)
print(select(2, pcall(engine.set_relative_pointer, engine, true)), engine:is_relative_pointer())
)"),
            // The offscreen window never has the focus, so never the grab, and has no relative
            // mode (the xdotool input test sees both on X).
            "false\ntrue\nfalse\nfalse\ntrue\nfalse\n"
            "[SDL_SetRelativeMouseMode] failed to set relative pointer motion: No relative mode "
            "implementation available\tfalse\n");
}

// Attaching and detaching are seen through the event queue: the pad attached in frame 1 is listed
// in frame 2, and the one detached in frame 4 is gone in frame 5. Unknown pads, buttons and axes
// raise nothing; they answer false, 0.0 or an empty name. Detaching gives true the first time and
// false after that. The callback drops axis events of value 0, so that the log holds just the
// movements the script asked for.
TEST(input_api, a_virtual_gamepad_connects_presses_moves_and_leaves) {
  // Axis values are limited to the range up to 1, so 2 reads 1.0, and NaN reads 0.0. What lies
  // beyond the dead zone is stretched over the full range: with 0.15, an input of 0.5 gives (0.5 -
  // 0.15) / 0.85, about 0.4118, with small differences because SDL stores axes as 16-bit integers.
  // A dead zone of 0.6 swallows the same input. Rumble strengths are limited too: -1 and NaN
  // become 0, and 2 becomes 1. The seventeenth attach in the closing loop goes over the limit of
  // 16.
  EXPECT_EQ(
      run(show_events + R"(
engine:on_input(function(event) if event.kind ~= Input.gamepadaxis or event.value ~= 0 then log(event) end end)
local n, pad
engine:spawn():on_update(function()
  local list = engine:gamepads()
  if frame == 1 then n = engine:attach_virtual_gamepad() end
  if frame == 2 then
    pad = list[1]
    print(#list, pad == n, engine:gamepad_name(pad) ~= "", engine:gamepad_name(pad + 1), engine:gamepad_deadzone())
    engine:set_virtual_gamepad_button(n, GamepadButton.a, true)
    engine:set_virtual_gamepad_axis(n, GamepadAxis.leftx, 2)
    engine:set_virtual_gamepad_axis(n, GamepadAxis.lefty, -0.5)
    engine:set_virtual_gamepad_axis(n, GamepadAxis.righttrigger, 0.5)
    engine:set_virtual_gamepad_axis(n, GamepadAxis.rightx, 0 / 0)
    engine:set_virtual_gamepad_axis(n, 99, 1) engine:set_virtual_gamepad_button(n, 99, true)
    engine:set_virtual_gamepad_button(n + 1, GamepadButton.b, true)
  end
  if frame == 3 then
    print(engine:is_gamepad_down(pad, GamepadButton.a), engine:is_gamepad_pressed(pad, GamepadButton.a),
      engine:is_gamepad_down(pad, GamepadButton.b), engine:is_gamepad_down(pad, 99),
      engine:is_gamepad_down(pad + 1, GamepadButton.a))
    print(engine:gamepad_axis(pad, GamepadAxis.leftx), string.format("%.4f", engine:gamepad_axis(pad, GamepadAxis.lefty)),
      engine:gamepad_axis(pad, GamepadAxis.rightx), engine:gamepad_axis(pad, 99), engine:gamepad_axis(pad + 1, 0),
      string.format("%.4f", engine:gamepad_axis(pad, GamepadAxis.righttrigger)))
    print(engine:gamepad_rumble(pad, 1, 0, 0.1), engine:gamepad_rumble(pad + 1, 1, 1, 0.1))
    print(engine:virtual_gamepad_rumble(n))
    print(engine:gamepad_rumble(pad, -1, 0 / 0, 5), engine:virtual_gamepad_rumble(n))
    print(engine:gamepad_rumble(pad, 2, 0.5, 5), engine:virtual_gamepad_rumble(n))
    print(engine:virtual_gamepad_rumble(n + 1))
    engine:set_gamepad_deadzone(0.6)
    print("inside", engine:gamepad_axis(pad, GamepadAxis.lefty))
    engine:set_gamepad_deadzone(0)
    engine:set_virtual_gamepad_button(n, GamepadButton.a, false)
  end
  if frame == 4 then
    print(engine:is_gamepad_down(pad, GamepadButton.a), engine:is_gamepad_pressed(pad, GamepadButton.a),
      engine:is_gamepad_released(pad, GamepadButton.a))
    print(engine:detach_virtual_gamepad(n), engine:detach_virtual_gamepad(n), engine:detach_virtual_gamepad(n + 1))
  end
  if frame == 5 then print(#list, engine:is_gamepad_down(pad, GamepadButton.a)) engine:quit() end
end)
engine:run()
for _, value in ipairs({0/0, -0.1, 1, "x"}) do print(select(2, pcall(engine.set_gamepad_deadzone, engine, value))) end
local ok, message
for _ = 1, 17 do ok, message = pcall(engine.attach_virtual_gamepad, engine) end
print(ok, message)
)"),
      "gamepadadded pad=0\n"
      "1\ttrue\ttrue\t\t0.15\n"
      "gamepadaxis axis=0 pad=0 value=1.0\n"
      "gamepadaxis axis=1 pad=0 value=-0.41178265794675\n"
      "gamepadaxis axis=5 pad=0 value=0.41174675381796\n"
      "gamepaddown button=0 pad=0\n"
      "true\ttrue\tfalse\tfalse\tfalse\n"
      "1.0\t-0.4118\t0.0\t0.0\t0.0\t0.4117\n"
      "true\tfalse\n"
      "1.0\t0.0\n"
      "true\t0.0\t0.0\n"
      "true\t1.0\t0.49999237048905\n"
      "0.0\t0.0\n"
      "inside\t0.0\n"
      "gamepadup button=0 pad=0\n"
      "false\tfalse\ttrue\n"
      "true\tfalse\tfalse\n"
      "gamepadremoved pad=0\n"
      "0\tfalse\n"
      "[Engine.set_gamepad_deadzone] dead zone out of range: nan, expected a number from 0 to "
      "below 1\n"
      "[Engine.set_gamepad_deadzone] dead zone out of range: -0.1, expected a number from 0 to "
      "below 1\n"
      "[Engine.set_gamepad_deadzone] dead zone out of range: 1, expected a number from 0 to "
      "below 1\n"
      "\n"
      "false\t[SDL_JoystickAttachVirtual] failed to attach a virtual gamepad: 16 are attached, "
      "the most an engine may have\n");
}

// Fields are converted on the way in, and the log shows the results: x = 3.6 is rounded to 4,
// button 300 keeps its low 8 bits and becomes 300 - 256 = 44, the string "113" works as a key
// code, and gui = 1 counts as true. Fields left out come back as 0 or false. The pushed quit ends
// the run.
TEST(input_api, pushed_events_come_back_as_they_went_in) {
  // Pushed events also change the state scripts can ask for: q reads as up because its release
  // followed its press, and the right button still counts as pressed after the run, as its press
  // came in the last frame. A table without a kind is reported as kind 0. The table whose __index
  // raises gets that same message instead of "read", so fields are read without calling
  // metamethods. Gamepad connections, kind 12, cannot be pushed.
  EXPECT_EQ(run(show_events + R"(
engine:on_input(log)
local long = string.rep("é", 20) -- 40 bytes: cut to the 15 characters that fit in 31
engine:spawn():on_update(function()
  if frame == 1 then
    for _, event in ipairs({
      {kind = Input.keydown, key = Key.q, scancode = 20, is_repeat = true, shift = true, gui = 1},
      {kind = Input.keyup, key = "113", scancode = 1073741903}, -- no scan code: 0
      {kind = Input.mousedown, button = MouseButton.right, x = 3.6, y = -4, clicks = 2},
      {kind = Input.mouseup, button = 300},
      {kind = Input.mousewheel, x = 0.25, y = "-1"},
      {kind = Input.mousemotion, x = 1, y = 2, dx = 3, dy = 4},
      {kind = Input.textinput, text = long},
      {kind = Input.textediting, text = "ab", start = 1, length = 1},
      {kind = Input.focuslost}, {kind = Input.focusgained}, {kind = Input.quit},
    }) do assert(engine:push_input(event)) end
  end
end)
engine:run()
print(engine:is_keydown(Key.q), engine:is_mousepressed(MouseButton.right))
for _, value in ipairs({1, "x", {}, {kind = Input.gamepadadded}, {kind = 99},
    setmetatable({}, {__index = function() error("read") end})}) do
  print(select(2, pcall(engine.push_input, engine, value)))
end
)"),
            "keydown alt=false ctrl=false gui=true is_repeat=true key=113 scancode=20 shift=true\n"
            "keyup alt=false ctrl=false gui=false is_repeat=false key=113 scancode=0 shift=false\n"
            "mousedown button=3 clicks=2 x=4 y=-4\n"
            "mouseup button=44 clicks=0 x=0 y=0\n"
            "mousewheel x=0.25 y=-1.0\n"
            "mousemotion dx=3 dy=4 x=1 y=2\n"
            "textinput text=ééééééééééééééé\n"
            "textediting length=1 start=1 text=ab\n"
            "focuslost\n"
            "focusgained\n"
            "quit\n"
            "false\ttrue\n"
            "Engine.push_input: expected a table, got number\n"
            "Engine.push_input: expected a table, got string\n"
            "Engine.push_input: no such kind of event to push: 0\n"
            "Engine.push_input: no such kind of event to push: 12\n"
            "Engine.push_input: no such kind of event to push: 99\n"
            "Engine.push_input: no such kind of event to push: 0\n");
}
