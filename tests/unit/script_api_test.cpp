/*
 * Runs Lua scripts against the engine and compares the text they print, the engine's log lines
 * included, with what is expected. run puts a script after game_prelude in a fresh tree and plays
 * it with added globals that queue SDL events, so a script picks the frame in which input or a
 * quit arrives. Some tables are joined into one script, where rows share globals and their order
 * matters; others get a run for each row. An entity's destructor writes a line, and the lifetime
 * tests read from its place in the output when the entity went.
 */
#include "game.hpp"
#include "script/conversions.hpp"

#include <gtest/gtest.h>
#include <sstream>

namespace {
const std::string fixtures = LUNETTE_FIXTURES;

// Test-only globals: quit() queues a quit event, press(code) and release(code) key events, so a
// script decides exactly in which frame things happen; ticks() is SDL's millisecond clock.
int ticks(lua_State* lua) {
  lua_pushinteger(lua, static_cast<lua_Integer>(SDL_GetTicks64()));
  return 1;
}

// A queued quit does not stop the frame that queued it. The event step of the next frame sees it,
// and that frame still runs to its end. A script that calls quit in frame 3 therefore finishes
// with frame at 4, and the expected outputs below count on that extra pass.
int quit(lua_State*) {
  SDL_Event event{};
  event.type = SDL_QUIT;
  // SDL copies the event into its queue, so a local one is enough.
  SDL_PushEvent(&event);
  return 0;
}

// lua_register takes a plain function pointer with no room for data, so the event type is a
// template argument and each type gets a C function of its own. A code that is not an integer
// raises a Lua error before anything is queued.
template <Uint32 type> int key(lua_State* lua) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = static_cast<SDL_Keycode>(luaL_checkinteger(lua, 1));
  SDL_PushEvent(&event);
  return 0;
}

// play takes this as its setup step, so the four globals are there when the script starts.
void events(lua_State* state) {
  lua_register(state, "ticks", ticks);
  lua_register(state, "quit", quit);
  lua_register(state, "press", key<SDL_KEYDOWN>);
  lua_register(state, "release", key<SDL_KEYUP>);
}

// Runs the script after the prelude, in a tree of two fixtures and any `more`, as {name, fixture}.
std::string run(const std::string& script,
                const std::vector<std::pair<std::string, std::string>>& more = {}) {
  // Each call starts from a new tree and an empty cache, which is why the first load of a file in
  // a test is expected to log a miss.
  tree t;
  t.fixture("images/corners.avif", fixtures + "/images/corners_64x32.avif")
      .fixture("sounds/tone.ogg", fixtures + "/sounds/tone_stereo_44k.ogg")
      .file("scripts/main.lua", game_prelude + script);
  // The first of a pair is the name the script uses and the second a path under the fixtures:
  // {"7", "images/corners_64x32.avif"} gives the script an image whose whole name is 7.
  for (const auto& [name, fixture] : more) {
    t.fixture(name, fixtures + "/" + fixture);
  }
  return play(t, events);
}
} // namespace

TEST(script_api, conversions_follow_the_lua_value) {
  struct conversion {
    const char* statement;
    const char* read;
    const char* printed;
  };
  // Halves round away from zero, so 10.5 becomes 11 and -10.5 becomes -11. Coordinates then keep
  // 32 bits, signed: 2^32 + 5 gives 5 and 4294967295 gives -1. Alpha keeps 8 bits, so 300 gives
  // 300 - 256 = 44 and -1 gives 255. Numeric strings convert as Lua reads them, hexadecimal
  // included. Other strings, tables, booleans, NaN and 1e300 give 0. The angle stays a float and
  // is not rounded.
  const conversion table[] = {
      {"e.x = 10.5", "e.x", "11"},
      {"e.x = -10.5", "e.x", "-11"},
      {"e.x = 2.4999", "e.x", "2"},
      {"e.x = '7'", "e.x", "7"},
      {"e.x = '7.5'", "e.x", "8"},
      {"e.x = '0x10'", "e.x", "16"},
      {"e.x = 'seven'", "e.x", "0"},
      {"e.x = {}", "e.x", "0"},
      {"e.x = true", "e.x", "0"},
      {"e.x = 2^32 + 5", "e.x", "5"},
      {"e.x = 4294967295", "e.x", "-1"},
      {"e.x = 1e300", "e.x", "0"},
      {"e.x = 0/0", "e.x", "0"},
      {"e.y = -3.5", "e.y", "-4"},
      {"e.alpha = 300", "e.alpha", "44"},
      {"e.alpha = -1", "e.alpha", "255"},
      {"e.alpha = 256", "e.alpha", "0"},
      {"e.alpha = 127.5", "e.alpha", "128"},
      {"e.angle = 45", "e.angle, math.type(e.angle)", "45.0\tfloat"},
      {"e.angle = '-12.5'", "e.angle", "-12.5"},
      {"e.angle = nil", "e.angle", "0.0"},
      {"p = Point.new(3.5, '4')", "p.x, p.y", "4\t4"},
      {"p = Point:new(5, 6); p.x = -0.5", "p.x, p.y", "-1\t6"},
      {"ok = engine:is_keydown(32.0) == false", "ok", "true"},
      {"f = EngineFactory.new(); g = f:set_title(42):set_fullscreen(0)", "rawequal(f, g)", "true"},
      // At least the converted wait; the test below checks the converted values themselves.
      {"t = ticks(); sleep(' 30.4 '); sleep(); sleep(-0.4)", "ticks() - t >= 30", "true"},
  };
  // The rows become one script, so e and the globals p, f, g and t last from row to row. An error
  // in one statement would end the script and lose the output of the rows after it, so a failed
  // conversion has to give a value and not raise.
  std::string script = "local e = engine:spawn()\n";
  std::string expected;
  for (const auto& row : table) {
    script += std::string(row.statement) + "\nprint(" + row.read + ")\n";
    expected += std::string(row.printed) + "\n";
  }
  EXPECT_EQ(run(script), expected);
}

TEST(script_api, sleep_milliseconds_convert_as_integers_read_unsigned) {
  // The value is rounded as a signed integer first and only then read as unsigned. So -2.5 rounds
  // to -3, which reads as 2^32 - 3 = 4294967293, while -0.4 rounds to 0 and stays 0.
  const struct {
    const char* value;
    unsigned int milliseconds;
  } cases[] = {
      {"1.4", 1},      {"nil", 0},          {"-0.4", 0},
      {"' 25 '", 25},  {"-1", 4294967295u}, {"-2.5", 4294967293u},
      {"2^32 + 5", 5}, {"{}", 0},
  };
  interpreter lua;
  for (const auto& c : cases) {
    // An ASSERT, because after a failed chunk the global would still hold the value of the case
    // before.
    ASSERT_EQ(luaL_dostring(lua, (std::string("value = ") + c.value).c_str()), LUA_OK) << c.value;
    lua_getglobal(lua, "value");
    EXPECT_EQ(script::to_uint(lua, -1), c.milliseconds) << c.value;
    // Takes the value off again, so that the stack does not grow from case to case.
    lua_pop(lua, 1);
  }
}

TEST(script_api, keys_pressed_between_frames_are_read_in_the_update_pass) {
  // Digits follow the order of codes. The three keys pressed in frame 1 show in frame 2 as
  // 0001011. Frame 2 releases d and presses space twice, giving 0000111 in frame 3. Pressing and
  // releasing w between two frames leaves no trace in frame 4, and releasing a, which was not
  // down, does nothing. Space is still held after the run, so "32" converts and gives true, while
  // 32.5 rounds to 33 and a table converts to 0, neither of them held.
  EXPECT_EQ(run(R"(
local codes = {KeyEvent.w, KeyEvent.a, KeyEvent.s, KeyEvent.d, KeyEvent.space, 113, 1073741906}
engine:spawn():on_update(function()
  local held = {}
  for _, code in ipairs(codes) do held[#held + 1] = engine:is_keydown(code) and "1" or "0" end
  print(frame, table.concat(held))
  if frame == 1 then press(KeyEvent.d) press(113) press(1073741906) end
  if frame == 2 then release(KeyEvent.d) press(KeyEvent.space) press(KeyEvent.space) end
  if frame == 3 then press(KeyEvent.w) release(KeyEvent.w) release(KeyEvent.a) quit() end
end)
engine:run()
print(engine:is_keydown("32"), engine:is_keydown(32.5), engine:is_keydown({}))
)"),
            "1\t0000000\n2\t0001011\n3\t0000111\n4\t0000111\ntrue\tfalse\tfalse\n");
}

TEST(script_api, prefetch_loads_one_name_per_frame) {
  // The queue is worked off from the front, before the update callbacks of each frame, so a cache
  // line comes ahead of its "frame" line. The number and the boolean print nothing but use up a
  // turn each, frames 3 and 4, which puts the second request for the image in frame 5, where it is
  // a hit. The empty table adds no turn.
  EXPECT_EQ(run(R"(
engine:prefetch({"images/corners.avif", "sounds/tone.ogg", 42, true, "images/corners.avif"})
engine:prefetch({})
engine:spawn():on_update(function()
  print("frame " .. frame)
  if frame == 6 then quit() end
end)
engine:run()
)"),
            "[pixmappool] cache miss: images/corners.avif\nframe 1\n"
            "[soundmanager] cache miss: sounds/tone.ogg\nframe 2\n"
            "frame 3\nframe 4\n"
            "[pixmappool] cache hit: images/corners.avif\nframe 5\nframe 6\n"
            // The quit queued in frame 6 is seen by the event step of frame 7, which completes.
            "frame 7\n");
}

TEST(script_api, failed_prefetch_ends_run_and_the_queue_resumes_after_it) {
  // The load fails before the frame is counted, so frame is still 0 after the first run. The
  // failed name has left the queue by then: the second run goes straight on to corners.avif and
  // does not fail again. Its quit is queued in frame 2, so it ends at 3. The three folder names in
  // the output are part of what the engine prints when a file is not found.
  EXPECT_EQ(run(R"(
engine:prefetch({"images/none.avif", "images/corners.avif"})
engine:spawn():on_update(function() if frame == 2 then quit() end end)
print(pcall(engine.run, engine))
print("frame " .. frame)
engine:run()
print("frame " .. frame)
)"),
            "[pixmappool] cache miss: images/none.avif\nimages\nscripts\nsounds\n"
            "false\t[PHYSFS_openRead] error while opening file: images/none.avif, error: not "
            "found\n"
            "frame 0\n[pixmappool] cache miss: images/corners.avif\nframe 3\n");
}

TEST(script_api, update_callbacks_see_their_entity_and_may_change_the_list) {
  // In frame 1 a and b print, c is skipped because b has just destroyed it, and the printer ends
  // the line. The entity that b spawned joins the end of the list and runs in the same pass, after
  // that line break, so "spawned" opens the second line. Frame 2 adds a and queues the quit, and
  // frame 3 prints a once more. The table names keeps the handles as keys, so the three destructor
  // lines come only at the end. The assert shows that self is a different Lua object from a,
  // though == finds them equal.
  EXPECT_EQ(
      run(R"(
local names = {}
local function named(name, fn)
  local e = engine:spawn()
  names[e] = name
  e:on_update(function(self)
    io.write(name, " ")
    if fn then fn(self) end
  end)
  return e
end
local a, b, c
a = named("a", function(self) assert(self == a and rawequal(self, a) == false) end)
b = named("b", function(self)
  if frame == 1 then
    engine:destroy(self)
    engine:destroy(c)
    named("spawned", function(s) engine:destroy(s) end)
  end
end)
c = named("c")
engine:spawn():on_update(function() print() if frame == 2 then quit() end end)
-- frame 1: b destroys itself and c, and spawns one that runs after the printer and goes too
engine:run()
)"),
      "a b \nspawned a \na \n"
      // b, c and the spawned one are off the list; the script's values held them to the end.
      "entity::~entity(), id: TODO\nentity::~entity(), id: TODO\nentity::~entity(), id: TODO\n");
}

TEST(script_api, errors_in_callbacks_reach_the_script) {
  // Errors leave engine.run through pcall, and the engine can be run again afterwards. Level 0
  // keeps the position out of the first message. Setting 42 as a callback is accepted and fails
  // only when it is called. Here the frame is counted before the callback fails, so the two failed
  // runs take frames 1 and 2, the third run quits in frame 3 and ends at 4.
  EXPECT_EQ(run(R"(
local e = engine:spawn()
e:on_update(function() error("from the callback", 0) end)
print(pcall(engine.run, engine))
e:on_update(42)
print(select(2, pcall(engine.run, engine)))
e:on_update(nil)
engine:spawn():on_update(function() quit() end)
engine:run()
print("frames", frame)
)"),
            "false\tfrom the callback\nattempt to call a number value\nframes\t4\n");
}

TEST(script_api, destroyed_entity_is_freed_when_the_script_lets_go) {
  // Destroying takes the entity off the engine's list, but the script's handle still holds it, so
  // the first collection frees nothing and "still held" comes before the destructor line. Only
  // after e is nil does a collection finalize the handle and let the entity go.
  EXPECT_EQ(run(R"(
local e = engine:spawn()
e.pixmap = "images/corners.avif"
print(e.width, e.height)
engine:destroy(e)
collectgarbage()
print("still held")
e = nil
collectgarbage()
print("after collect")
)"),
            "[pixmappool] cache miss: images/corners.avif\n64\t32\nstill held\n"
            "entity::~entity(), id: TODO\nafter collect\n");
}

// The per-entity table the reference teaches: the entity's callback holds the table, which holds
// the entity. However the entity leaves the game, once the script lets go of the table a full
// collection frees it; while it is listed, its callback lives on without the script.
TEST(script_api, destroyed_entity_whose_callback_reaches_it_is_freed) {
  struct scenario {
    const char* name;
    const char* script;
    const char* printed;
  };
  // The destructor line has to come before "collected". An entity freed only when the interpreter
  // closes would write it too late and fail the row.
  const char* freed = "entity::~entity(), id: TODO\ncollected\n";
  // The rows differ in when the callback is set and when the entity goes: before the run, during
  // its own callback, or from another's. Callbacks set on a destroyed entity must not run, so
  // their "never" must not appear. The last row is the opposite case: the entity stays listed, so
  // its callback counts frames 1 to 4 and no destructor line comes before the end.
  const scenario table[] = {
      {"destroyed by the script", "local r = rock() engine:destroy(r.entity)", freed},
      {"destroyed in its own callback",
       "local r = rock(function(r) if frame == 1 then engine:destroy(r.entity) end end)", freed},
      {"destroyed by another's callback",
       "local r = rock() local victim = r\n"
       "engine:spawn():on_update(function() if victim then engine:destroy(victim.entity) end "
       "victim = nil end)",
       freed},
      {"callback set after destroy",
       "local r = { entity = engine:spawn() } engine:destroy(r.entity)\n"
       "r.entity:on_update(function() print('never', r) end)",
       freed},
      {"replaced in its own callback, then destroyed",
       "local r = rock(function(r, self)\n"
       "  self:on_update(function() print('never', r) end) engine:destroy(self)\n"
       "end)",
       freed},
      {"destroyed, then given a callback in its own",
       "local r = rock(function(r, self)\n"
       "  engine:destroy(self) self:on_update(function() print('never', r) end)\n"
       "end)",
       freed},
      {"holding the handle it was given",
       "local r = rock(function(r, self) r.self = self engine:destroy(self) end)", freed},
      {"listed, dropped by the script", "rock(function(r) count = r.seen end)",
       "collected\nframes\t4\n"},
  };
  for (const auto& s : table) {
    // The do block ends the life of the row's locals, so the script holds the table no longer.
    // Collections run in pairs because Lua calls finalizers at the end of a cycle: what only a
    // finalizer let go of is freed by the next one. The pair before the run covers entities
    // destroyed outside a callback, and the pair after it those destroyed in one.
    EXPECT_EQ(run(std::string(R"(
count = 0
function rock(act)
  local r = { entity = engine:spawn(), seen = 0 }
  r.entity:on_update(function(self)
    r.seen = r.seen + 1
    if act then act(r, self) end
  end)
  return r
end
do
)") + s.script + R"(
end
collectgarbage() collectgarbage()
engine:spawn():on_update(function() if frame == 3 then quit() end end)
engine:run()
collectgarbage() collectgarbage()
print("collected")
if count > 0 then print("frames", count) end
)"),
              s.printed)
        << s.name;
  }
}

// A shooter's bullets at game rate: 20 spawned a frame, each with its own table that its callback
// holds, destroyed 30 frames later by its own callback. After a full collection every destroyed
// one has written its line and the heap is where it was.
TEST(script_api, bullets_spawned_and_destroyed_every_frame_leave_the_heap_flat) {
  // The spawner is first in the list, so at a checkpoint the bullets have not yet had their turn
  // in that frame. At frame 60 those born in frames 1 to 29 are gone, and 20 * (60 - 31) = 580.
  // The heap size taken at that first checkpoint, after two collections, is the base; later ones
  // may exceed it by less than 8 kilobytes, the unit collectgarbage("count") uses.
  const std::string printed = run(R"(
local base
engine:spawn():on_update(function()
  for _ = 1, 20 do
    local bullet = { entity = engine:spawn(), born = frame }
    bullet.entity:on_update(function(self)
      self.y = self.y + 1
      if frame - bullet.born == 30 then engine:destroy(bullet.entity) end
    end)
  end
  if frame % 60 == 0 then
    collectgarbage() collectgarbage()
    base = base or collectgarbage("count")
    -- Those born 30 frames ago go later in this pass.
    print("destroyed", 20 * (frame - 31), collectgarbage("count") - base < 8)
  end
  if frame == 300 then quit() end
end)
engine:run()
)");
  std::istringstream lines(printed);
  std::string line;
  int lines_written = 0;
  int checkpoints = 0;
  // Destructor lines are counted as they pass, and each checkpoint must name the number counted so
  // far. Entities freed late would make the count too low, and entities freed early too high.
  // Lines after the last checkpoint are counted but compared with nothing.
  while (std::getline(lines, line)) {
    if (line == "entity::~entity(), id: TODO") {
      ++lines_written;
    } else {
      EXPECT_EQ(line, "destroyed\t" + std::to_string(lines_written) + "\ttrue");
      ++checkpoints;
    }
  }
  // Frames 60, 120, 180, 240 and 300. Without this a script that stopped early would pass, since
  // the loop would have had nothing to compare.
  EXPECT_EQ(checkpoints, 5);
}

TEST(script_api, failed_loads_keep_the_entity_as_it_was) {
  // Each file is of the wrong kind for the member it is given to: the sound is no AVIF image and
  // the image is no Ogg sound. The width of 64 shows that the failed load left the first pixmap in
  // place. Images and sounds are cached apart, so playing tone.ogg at the end is a miss of the
  // sound manager although the pixmap pool was asked for that name before, and it still plays
  // without an error.
  EXPECT_EQ(run(R"(
local e = engine:spawn()
e.pixmap = "images/corners.avif"
print(pcall(function() e.pixmap = "sounds/tone.ogg" end))
print(e.width)
print(pcall(e.play, e, "images/corners.avif"))
e:play("sounds/tone.ogg")
)"),
            "[pixmappool] cache miss: images/corners.avif\n"
            "[pixmappool] cache miss: sounds/tone.ogg\n"
            "false\t[avifDecoderParse] error while parsing AVIF: sounds/tone.ogg, error: BMFF "
            "parsing failed\n"
            "64\n"
            "[soundmanager] cache miss: images/corners.avif\n"
            "false\t[ov_open_callbacks] error while opening file\n"
            "[soundmanager] cache miss: sounds/tone.ogg\n");
}

TEST(script_api, api_errors_name_the_mistake) {
  // The second of each pair need only be a part of the message, so many rows stop before the end
  // or leave out the position in the script.
  const std::pair<const char*, const char*> cases[] = {
      {"local e = engine:spawn() e.width = 1", "sol: cannot write to a readonly property"},
      {"local e = engine:spawn() return e.pixmap", "sol: cannot read from a writeonly property"},
      {"return Point.new(1)",
       "sol: no matching function call takes this number of arguments and the specified types"},
      {"return EngineFactory.new(1)",
       "sol: no matching function call takes this number of arguments and the specified types"},
      {"local e = engine:spawn() e.speed = 1",
       "sol: cannot set (new_index) into this object: no defined new_index operation on usertype"},
      {"KeyEvent.w = 1", "sol: cannot modify the elements of an enumeration table"},
      {"Flip.none = 1", "sol: cannot modify the elements of an enumeration table"},
      {"for _ in pairs(Point.new(1, 2)) do end", "sol: cannot call '__pairs/pairs' on type"},
      {"return Point(1, 2)", "attempt to call a table value (global 'Point')"},
      {"return Entity.new()", "attempt to call a nil value (field 'new')"},
      {"return Engine.new()", "attempt to call a nil value (field 'new')"},
      {"engine.run()", "Engine.run: expected an Engine before the colon, as in object:run(...), "
                       "got no value"},
      {"engine.spawn(engine:spawn())", "Engine.spawn: expected an Engine before the colon"},
      {"engine:destroy(42)", "Engine.destroy: expected an Entity, got number"},
      {"engine:prefetch('images/corners.avif')",
       "Engine.prefetch: expected a table of file names, got string"},
      {"return engine:spawn().width", "entity has no pixmap yet"},
      {"coroutine.wrap(function() engine:run() end)()",
       "Engine.run: call it from the main script, not a coroutine"},
      // Beyond the core API: motion and particles.
      {"engine:spawn():set_emitter{max = 1e7}",
       "[Entity.set_emitter] max out of range: 10000000, expected a number from 1 to 1000000"},
      {"engine:spawn():set_emitter{rate = math.huge}",
       "[Entity.set_emitter] rate out of range: inf, expected a number from 0 to 10000000"},
      {"engine:spawn():set_emitter{colours = {}}",
       "[Entity.set_emitter] colours out of range: 0 stops, expected 1 to 8"},
      {"engine:spawn():set_emitter{colours = {7}}",
       "[Entity.set_emitter] colours out of range: a number, expected tables {red, green, blue, "
       "alpha}"},
      {"engine:spawn():set_emitter{colors = {}}", "[Entity.set_emitter] unknown setting: colors"},
      {"engine:spawn():set_emitter{[1] = 2}", "[Entity.set_emitter] unknown setting: number"},
      {"engine:spawn():set_emitter(5)", "[Entity.set_emitter] settings not a table: number"},
      {"engine:spawn():set_emitter{image = 'images/none.avif'}",
       "[PHYSFS_openRead] error while opening file: images/none.avif, error: not found"},
      {"engine:spawn():set_rate(Property.alpha, 0/0)",
       "[Entity.set_rate] rate out of range: nan, expected a number from -1000000000 to "
       "1000000000"},
      {"engine:spawn():set_rate(0, 1)",
       "[Entity.set_rate] unknown property: 0, expected a Property"},
      {"engine:spawn():tween(Property.x, 1, 1, 99)",
       "[Entity.tween] unknown ease: 99, expected an Ease"},
      {"engine:spawn():burst(1e7)",
       "[Entity.burst] count out of range: 10000000, expected a number from 0 to 1000000"},
      {"engine:spawn():follow(7)", "Entity.follow: expected an Entity, got number"},
      {"Entity.velocity(7)", "Entity.velocity: expected an Entity before the colon"},
      {"Property.x = 2", "sol: cannot modify the elements of an enumeration table"},
  };
  // A run for each row, so a statement that spoils the engine's state cannot affect the next.
  // pcall returns false and the message, and select(2, ...) prints the message alone. A statement
  // that raised nothing would print its result or an empty line, and the search for the message
  // would fail.
  for (const auto& [statement, message] : cases) {
    const std::string out =
        run(std::string("print(select(2, pcall(function() ") + statement + " end)))\n");
    EXPECT_NE(out.find(message), std::string::npos) << statement << "\n" << out;
  }
}

TEST(script_api, class_tables_extend_every_object) {
  // early is spawned before lower is defined and still finds it, because members are looked up in
  // the class table at the time of the call and not copied into the object. One call takes early
  // to -10, and two take late to -20. Names that do not exist read as nil. The update callback is
  // set from a coroutine that has ended before the run starts, and must still be callable then; it
  // prints twice because of the frame that follows the quit.
  EXPECT_EQ(run(R"(
local early = engine:spawn()
function Entity:lower() self.y = self.y - 10 end
local late = engine:spawn()
early:lower() late:lower() late:lower()
print(early.y, late.y, early.undefined, KeyEvent.q)
local co = coroutine.wrap(function() late:on_update(function() print("bound") quit() end) end)
co()
engine:run()
)"),
            "-10\t-20\tnil\tnil\nbound\nbound\n");
}

// Metatables reached by hand, through getmetatable and the debug library, and members called
// without their object: each is a Lua error or has no effect, never a use of the wrong memory.
TEST(script_api, misused_metatables_and_receivers_raise_errors) {
  struct misuse {
    const char* body;
    // What pcall of the body gives: its message without the position, or its results.
    const char* outcome;
  };
  // The rows run in order in one script and share factory, e, p and p2. A row that alters
  // something shared, such as the registry entry, an upvalue or the metatable of numbers, puts it
  // back before it raises its error, or later rows would fail for the wrong reason. p2 is there to
  // be released, so that p stays usable. The row that releases the engine has to be last, since
  // others spawn from it.
  const misuse cases[] = {
      // getmetatable shows the class table, where scripts extend the class, not the metatable.
      {"return getmetatable(factory) == EngineFactory, getmetatable(e) == Entity", "true true"},
      {"return getmetatable(Entity), getmetatable(KeyEvent)", "false false"},
      {"getmetatable(factory).__gc(p)", "attempt to call a nil value (field '__gc')"},
      {"setmetatable(KeyEvent, nil)", "cannot change a protected metatable"},
      // Metamethods given another class's object, a number, a table or nothing.
      {"debug.getmetatable(factory).__gc(p)",
       "EngineFactory.__gc: expected an EngineFactory, got Point"},
      {"pcall(debug.getmetatable(factory).__gc, p) return p.x", "3"},
      {"debug.getmetatable(p).__index(nil, 'y')",
       "Point.y: expected a Point before the dot, as in object.y, got nil"},
      {"debug.getmetatable(p).__newindex(e, 'x', 1)",
       "Point.x: expected a Point before the dot, as in object.x, got Entity"},
      {"debug.getmetatable(engine).__newindex(p, 'run', 1)",
       "Engine.__newindex: expected an Engine, got Point"},
      {"return debug.getmetatable(e).__eq(p, e), debug.getmetatable(e).__eq(e, e)", "false true"},
      {"local t = debug.setmetatable({}, debug.getmetatable(e)) t.y = 1",
       "Entity.y: expected an Entity before the dot, as in object.y, got table"},
      {"return debug.setmetatable(Point.new(1, 2), debug.getmetatable(e)).x",
       "Entity.x: expected an Entity before the dot, as in object.x, got Point"},
      {"return debug.setmetatable(engine:spawn(), debug.getmetatable(p)).x",
       "Point.x: expected a Point before the dot, as in object.x, got Entity"},
      {"debug.setmetatable(0, debug.getmetatable(e)) "
       "local ok, message = pcall(function() return (5).x end) "
       "debug.setmetatable(0, nil) error(message, 0)",
       "Entity.x: expected an Entity before the dot, as in object.x, got number"},
      // Objects released by __gc: every later use fails, a second __gc does nothing.
      {"local gc = debug.getmetatable(p2).__gc gc(p2) gc(p2) return p2.x",
       "Point.x: the Point has been released by __gc"},
      {"local s = engine:spawn() debug.getmetatable(s).__gc(s) s.x = 1",
       "Entity.x: the Entity has been released by __gc"},
      {"local s = engine:spawn() debug.getmetatable(s).__gc(s) s:play('sounds/tone.ogg')",
       "Entity.play: the Entity has been released by __gc"},
      {"local s = engine:spawn() debug.getmetatable(s).__gc(s) engine:destroy(s)",
       "Engine.destroy: the Entity has been released by __gc"},
      {"local s = engine:spawn() debug.getmetatable(s).__gc(s) return s == e",
       "Entity.__eq: the Entity has been released by __gc"},
      {"local f = EngineFactory.new() debug.getmetatable(f).__gc(f) f:create()",
       "EngineFactory.create: the EngineFactory has been released by __gc"},
      // Members called with a dot, without their object or with another one.
      {"return Point.x", "Point.x: expected a Point before the dot, as in object.x, got table"},
      {"factory.set_title()", "EngineFactory.set_title: expected an EngineFactory before the "
                              "colon, as in object:set_title(...), got no value"},
      {"factory.create(p)", "EngineFactory.create: expected an EngineFactory before the colon, as "
                            "in object:create(...), got Point"},
      {"engine.spawn(factory)", "Engine.spawn: expected an Engine before the colon, as in "
                                "object:spawn(...), got EngineFactory"},
      {"engine.is_keydown(32)", "Engine.is_keydown: expected an Engine before the colon, as in "
                                "object:is_keydown(...), got number"},
      {"Engine.run(e)",
       "Engine.run: expected an Engine before the colon, as in object:run(...), got Entity"},
      {"e.play('sounds/tone.ogg')",
       "Entity.play: expected an Entity before the colon, as in object:play(...), got string"},
      {"e.on_update(engine, print)", "Entity.on_update: expected an Entity before the colon, as "
                                     "in object:on_update(...), got Engine"},
      {"engine:destroy(p)", "Engine.destroy: expected an Entity, got Point"},
      // What the members keep in the registry and in upvalues can be replaced; they notice.
      {"local registry = debug.getregistry() local saved = registry.Entity registry.Entity = 42 "
       "local ok, message = pcall(engine.spawn, engine) registry.Entity = saved error(message, 0)",
       "the metatable of Entity has been replaced in the registry"},
      {"local index = debug.getmetatable(e).__index debug.setupvalue(index, 1, 42) "
       "local ok, message = pcall(function() return e.play end) debug.setupvalue(index, 1, Entity) "
       "error(message, 0)",
       "the class table of this member has been replaced"},
      // Given the io library's file metatable, an object is a closed file there: io never calls
      // through its memory, neither now nor when the collector or the interpreter's close runs.
      {"local o = debug.setmetatable(Point.new(7, 8), debug.getmetatable(io.stdout)) "
       "return io.type(o), tostring(o), pcall(io.close, o)",
       "closed file file (closed) false attempt to use a closed file"},
      {"local s = debug.setmetatable(engine:spawn(), debug.getmetatable(io.stdout)) "
       "return s:seek()",
       "attempt to use a closed file"},
      // The engine's own object released last: the engine itself lives on.
      {"local gc = debug.getmetatable(engine).__gc gc(engine) gc(engine) engine:spawn()",
       "Engine.spawn: the Engine has been released by __gc"},
  };
  // outcome turns a pcall result into one line. For an error it cuts off the leading position,
  // which depends on where the row falls in the script; the outer parentheses drop gsub's second
  // result, the number of replacements. For a success it joins the results with spaces, using the
  // count from table.pack so that a nil among them is kept.
  std::string script = R"(
factory, e, p, p2 = EngineFactory.new(), engine:spawn(), Point.new(3, 4), Point.new(5, 6)
local function outcome(ok, ...)
  if not ok then return (tostring(...):gsub('^%[string ".-"%]:%d+: ', '')) end
  local results = table.pack(...)
  for i = 1, results.n do results[i] = tostring(results[i]) end
  return table.concat(results, " ")
end
)";
  std::string expected;
  for (const auto& [body, result] : cases) {
    // Each body is the inside of a function of its own, so its locals end with the row and a
    // return in it gives pcall its results.
    script += std::string("print(outcome(pcall(function() ") + body + " end)))\n";
    expected += std::string(result) + "\n";
  }
  // Makes the collector finalize the dropped objects, among them those with exchanged metatables
  // and those released before, while output is still compared. The last word appears only if it
  // gets through them.
  script += "collectgarbage() collectgarbage() print('collected')\n";
  expected += "collected\n";
  EXPECT_EQ(run(script), expected);
}

// The handle an update callback gets may be released by hand while its entity, destroyed by
// the callback, has no other holder: the entity still lasts until the call returns.
TEST(script_api, released_handle_of_a_destroyed_entity_in_its_own_callback) {
  // By the time the callback prints "returning", the entity is off the engine's list, the script's
  // handle has been collected and the callback's own has been released. The destructor line still
  // comes after it, so the engine holds the entity for the length of the call. The 12 in the
  // message counts the prelude's lines too: the failing line is the eighth of this text, so
  // lengthening the prelude changes the number. "next" comes twice because the quit takes effect
  // one frame later.
  EXPECT_EQ(run(R"(
local doomed = engine:spawn()
doomed:on_update(function(self)
  engine:destroy(self)
  doomed = nil
  collectgarbage()
  debug.getmetatable(self).__gc(self)
  print(pcall(function() return self.x end))
  print("returning")
end)
engine:spawn():on_update(function() print("next") quit() end)
engine:run()
)"),
            "false\t[string \"...\"]:12: Entity.x: the Entity has been released by __gc\n"
            "returning\nentity::~entity(), id: TODO\nnext\nnext\n");
}

TEST(script_api, callback_replaced_while_running_keeps_running_and_keeps_the_handle) {
  // In frame 1 the first function replaces itself and collects garbage, yet goes on to print, so
  // the running function is kept until it returns. In frame 2 the second one gets the very same
  // Lua object, as rawequal shows: the handle belongs to the entity and is not made anew with each
  // callback. It then removes itself, collects and still returns normally. Frame 3 prints nothing,
  // because no callback is left on e.
  EXPECT_EQ(run(R"(
local e = engine:spawn()
local first
e:on_update(function(self)
  first = self
  self:on_update(function(again)
    print("second", again == e, rawequal(again, first))
    again:on_update(nil)
    collectgarbage()
    print("second returns")
  end)
  collectgarbage()
  print("first returns", self == e)
end)
engine:spawn():on_update(function() if frame == 3 then quit() end end)
engine:run()
)"),
            "first returns\ttrue\nsecond\ttrue\ttrue\nsecond returns\n");
}

TEST(script_api, drawing_members_convert_as_the_core_does) {
  // Every row starts from an entity showing a 64 by 32 image. Sizes are rounded before they are
  // used, so a radius of 7.5 becomes 8 and the circle is 16 wide. A line from a negative offset
  // has a positive width: -20 gives 20. What is set last is what shows, so an image after a
  // rectangle brings back 64. Text set to nil also brings back the image, while an empty text is
  // still a text and measures 0 by 0.
  const std::pair<const char*, const char*> cases[] = {
      {"e.red = 300 return e.red", "44"},
      {"e.green = -1 return e.green", "255"},
      {"e.blue = 127.5 return e.blue", "128"},
      {"return e.red, e.green, e.blue", "255\t255\t255"},
      {"return e.scale", "1.0"},
      {"e.scale = '2' return e.scale", "2.0"},
      {"e.scale = {} return e.scale", "0.0"},
      {"e.layer = 2.5 return e.layer", "3"},
      {"e.layer = '-7' return e.layer", "-7"},
      {"return e.text, e.font, e.font_size", "nil\tnil\t24"},
      {"e.text = 42 return e.text", "42"},
      {"e.text = 'a' e.text = nil return e.text, e.width", "nil\t64"},
      {"e.text = '' return e.text, e.width, e.height", "\t0\t0"},
      {"e.font_size = '30.4' return e.font_size", "30"},
      {"e.font = '' return e.font", "nil"},
      {"e:set_source(31.5, '0', 1, 2) return e.width, e.height", "1\t2"},
      {"e:set_source(0, 0, 8, 8) e:clear_source() return e.width", "64"},
      {"e:set_rect(10.5, '3') return e.width, e.height", "11\t3"},
      {"e:set_rect(1, 1) e.pixmap = 'images/corners.avif' return e.width", "64"},
      {"return select(2, pcall(function() e.scale = 0/0 end))",
       "[Entity.scale] scale out of range: nan, expected a number from 0 to 1024"},
      {"return select(2, pcall(function() e:set_rect(-1) end))",
       "[Entity.set_rect] rectangle size out of range: -1x0, expected 0 to 16384 each"},
      {"return select(2, pcall(function() e.font = 'images/corners.avif' end))",
       "[TTF_OpenFontRW] error while opening font: images/corners.avif, error: "},
      {"return select(2, pcall(e.set_source, 5))",
       "Entity.set_source: expected an Entity before the colon"},
      // Shapes: sizes convert like x; a thickness of nil is none (a filled circle, a line 1 thick).
      {"e:set_circle(7.5) return e.width, e.height", "16\t16"},
      {"e:set_circle('5', nil) return e.width", "10"},
      {"e:set_circle(0/0, math.huge) return e.width", "0"},
      {"e:set_line(-20, '4') return e.width, e.height", "20\t4"},
      {"e:set_rect(10, 6, 2.5) return e.width, e.height", "10\t6"},
      {"e:set_circle(3) e.pixmap = 'images/corners.avif' return e.width", "64"},
      {"e:set_line(5, 5) e.text = 'a' e.text = nil return e.width", "64"},
      {"return select(2, pcall(function() e:set_circle(-3) end))",
       "[Entity.set_circle] radius out of range: -3, expected 0 to 8192"},
      {"return select(2, pcall(function() e:set_circle(3, '-1') end))",
       "[Entity.set_circle] thickness out of range: -1, expected 0 to 16384"},
      {"return select(2, pcall(function() e:set_line(1, 1, -1) end))",
       "[Entity.set_line] thickness out of range: -1, expected 0 to 16384"},
      {"return select(2, pcall(function() e:set_line(2^31 - 1, 0) end))",
       "[Entity.set_line] line out of range: 2147483647,0, expected -16384 to 16384 each"},
      {"return select(2, pcall(function() e:set_rect(5, 5, -1) end))",
       "[Entity.set_rect] thickness out of range: -1, expected 0 to 16384"},
      {"return select(2, pcall(e.set_circle, 5))",
       "Entity.set_circle: expected an Entity before the colon"},
      {"return select(2, pcall(e.set_line, nil))",
       "Entity.set_line: expected an Entity before the colon"},
  };
  for (const auto& [statement, expected] : cases) {
    // The output ends with a line break, so the search for the start of the last line begins one
    // character before it. If there is no earlier break, npos + 1 wraps to 0 and the whole output
    // is taken.
    const std::string out =
        run(std::string(
                "local e = engine:spawn() e.pixmap = 'images/corners.avif' print((function() ") +
            statement + " end)())\n");
    // The last line: cache lines come before it.
    const std::string shown = out.substr(out.rfind('\n', out.size() - 2) + 1);
    // A search from the back limited to position 0 matches only at the start, so a row may give
    // just the beginning of a long message.
    EXPECT_EQ(shown.rfind(expected, 0), 0u) << statement << "\n" << out;
  }
}

// A finalizer that calls __gc by hand on an object a member is using, from a collector step that
// the member's own conversion runs. The member finishes on what it reached; the object reads as
// released from then on. Each row: the object released, the call (given the attempt's number,
// which converts to a fresh string), and a later use of the object. A member that converts goes
// here as it lands.
TEST(script_api, objects_released_by_a_finalizer_mid_call_last_until_the_call_returns) {
  struct member_case {
    const char* make;
    const char* call;
    const char* later;
    const char* expected;
  };
  // The text before the bar tells how the call went, the text after it how the later use went.
  // "not collected" means that no finalizer got to run inside the member in 2000 attempts, so the
  // object was not released and the later use works. A number given as a name, as in pixmap = 7,
  // is turned into a new string, and that allocation can run the collector; a string given as a
  // number, as in x = '7', is converted without one. destroyed() supplies an entity held by
  // nothing but its handle, so releasing it would free it at once.
  const member_case cases[] = {
      {"destroyed()", "victim.pixmap = 7", "victim.x = 1",
       "Entity.pixmap: true | Entity.x: the Entity has been released by __gc"},
      // A load that fails after the release: the release still happens as the error unwinds.
      {"destroyed()", "victim.pixmap = 9", "victim.x = 1",
       "Entity.pixmap: [PHYSFS_openRead] error while opening file: 9, error: not found | Entity.x: "
       "the Entity has been released by __gc"},
      {"destroyed()", "victim:play(8)", "victim:play(8)",
       "Entity.play: true | Entity.play: the Entity has been released by __gc"},
      {"destroyed()", "victim:mix(8)", "victim:mix(8)",
       "Entity.mix: true | Entity.mix: the Entity has been released by __gc"},
      {"destroyed()", "victim.text = 7", "victim.text = 'a'",
       "Entity.text: true | Entity.text: the Entity has been released by __gc"},
      {"destroyed()", "victim.x = '7'", "return victim.x", "Entity.x: not collected | true"},
      {"destroyed()", "victim.alpha = '7'", "return victim.alpha",
       "Entity.alpha: not collected | true"},
      {"destroyed()", "victim:set_circle('7', '2')", "return victim.width",
       "Entity.set_circle: not collected | true"},
      {"destroyed()", "victim:set_line('7', '-3', '2')", "return victim.width",
       "Entity.set_line: not collected | true"},
      {"destroyed()", "victim:set_rect('7', '3', '1')", "return victim.width",
       "Entity.set_rect: not collected | true"},
      {"EngineFactory.new():set_title(long)", "victim:set_title(7)", "victim:create()",
       "EngineFactory.set_title: true | EngineFactory.create: the EngineFactory has been released "
       "by __gc"},
      {"EngineFactory.new():set_title(long)", "victim:set_width('7')", "victim:set_height(48)",
       "EngineFactory.set_width: not collected | true"},
      {"Point.new(1, 2)", "victim.x = '7'", "return victim.x", "Point.x: not collected | true"},
      // An argument rather than the receiver.
      {"engine:spawn()", "engine:destroy(victim)", "victim.x = 1",
       "Engine.destroy: not collected | true"},
      {"engine", "victim:is_keypressed('32')", "return victim:is_keypressed(32)",
       "Engine.is_keypressed: not collected | true"},
      {"engine", "victim:is_mousedown('1')", "return victim:is_mousedown(1)",
       "Engine.is_mousedown: not collected | true"},
      {"engine", "victim:set_pointer_visible('1')", "return victim:is_pointer_visible()",
       "Engine.set_pointer_visible: not collected | true"},
      {"engine", "victim:set_pointer_grab('1')", "return victim:is_pointer_grabbed()",
       "Engine.set_pointer_grab: not collected | true"},
      {"engine", "victim:set_relative_pointer(false)", "return victim:is_relative_pointer()",
       "Engine.set_relative_pointer: not collected | true"},
      {"engine", "victim:set_virtual_gamepad_axis('1', 0, 0.5)",
       "return victim:detach_virtual_gamepad(1)",
       "Engine.set_virtual_gamepad_axis: not collected | true"},
      {"engine", "victim:set_virtual_gamepad_button('1', 0, true)",
       "return victim:detach_virtual_gamepad(1)",
       "Engine.set_virtual_gamepad_button: not collected | true"},
      // Beyond the core API: motion and particles. The image's name is converted, and loaded,
      // inside the member.
      {"engine:spawn()", "victim:set_emitter(sparks)", "return victim:particle_count()",
       "Entity.set_emitter: true | Entity.particle_count: the Entity has been released by __gc"},
      {"destroyed()", "victim:set_emitter(sparks)", "victim:burst(1)",
       "Entity.set_emitter: true | Entity.burst: the Entity has been released by __gc"},
      {"engine:spawn()", "victim:set_velocity('7', '8')", "return victim:velocity()",
       "Entity.set_velocity: not collected | true"},
      {"engine:spawn()", "victim:tween('1', '7', '1', '2')", "return victim:is_tweening()",
       "Entity.tween: not collected | true"},
      // The camera, the logical size and the window while running.
      {"engine:camera()", "victim.x = '7'", "return victim.x", "Camera.x: not collected | true"},
      {"engine:camera()", "victim.zoom = '2'", "return victim.zoom",
       "Camera.zoom: not collected | true"},
      {"engine:camera()", "victim:set_fixed('3', 1)", "return victim:is_fixed(3)",
       "Camera.set_fixed: not collected | true"},
      {"engine:camera()", "victim:to_world('1', '2')", "victim:to_world(1, 2)",
       "Camera.to_world: not collected | true"},
      {"engine", "victim:set_logical_size('0', '0')", "return victim:logical_size()",
       "Engine.set_logical_size: not collected | true"},
      {"engine", "victim:set_window_size('64', '48')", "return victim:window_size()",
       "Engine.set_window_size: not collected | true"},
      // Overlap queries (beyond the core API): the collector waits while the results are made,
      // so that no finalizer runs among them.
      {"destroyed()", "victim:set_hit_group('7')", "return victim:hit_group()",
       "Entity.set_hit_group: not collected | true"},
      {"destroyed()", "victim:set_hit_circle('7')", "return victim:hit_circle()",
       "Entity.set_hit_circle: not collected | true"},
      {"found()", "partner:overlaps(victim)", "return victim.x",
       "Entity.overlaps: not collected | true"},
      {"found()", "engine:query_point('1001', 1001)", "victim.x = 1",
       "Engine.query_point: not collected | true"},
      {"found()", "engine:query_rect(1000, 1000, '2', 2, 5)", "victim.x = 1",
       "Engine.query_rect: not collected | true"},
      {"found()", "engine:query_segment(0, 0, 1001, 1001)", "victim.x = 1",
       "Engine.query_segment: not collected | true"},
      {"found()", "engine:query_entity(victim)", "victim.x = 1",
       "Engine.query_entity: not collected | true"},
      {"found()", "engine:query_pairs(5, '5')", "victim.x = 1",
       "Engine.query_pairs: not collected | true"},
      // Beyond the core API: physics worlds, bodies and joints, each held by its world too
      // (Engine.new_world, which releases the engine, is in physics_api_test.cpp).
      {"engine:new_world()", "victim:add_body(spare)", "return victim:scale()",
       "World.add_body: true | World.scale: the World has been released by __gc"},
      {"engine:new_world()", "victim:gravity()", "return victim:scale()",
       "World.gravity: not collected | true"},
      {"engine:new_world()", "victim:set_gravity('1', 2)", "return victim:scale()",
       "World.set_gravity: not collected | true"},
      {"engine:new_world()", "victim:scale()", "return victim:scale()",
       "World.scale: not collected | true"},
      {"engine:new_world()", "victim:on_contact(noop)", "return victim:scale()",
       "World.on_contact: not collected | true"},
      {"engine:new_world()", "victim:step('2')", "return victim:scale()",
       "World.step: not collected | true"},
      {"engine:new_world()", "victim:ray_cast(0, 0, '10', 0)", "return victim:scale()",
       "World.ray_cast: not collected | true"},
      {"engine:new_world()", "victim:ray_cast_all(0, 0, '10', 0)", "return victim:scale()",
       "World.ray_cast_all: true | World.scale: the World has been released by __gc"},
      {"engine:new_world()", "victim:query(0, 0, '10', 10)", "return victim:scale()",
       "World.query: true | World.scale: the World has been released by __gc"},
      {"engine:new_world()", "victim:at_point(0, '1')", "return victim:scale()",
       "World.at_point: true | World.scale: the World has been released by __gc"},
      {"pair()", "victim:revolute_joint(A, B, 0, '1')", "return victim:scale()",
       "World.revolute_joint: true | World.scale: the World has been released by __gc"},
      {"pair()", "victim:weld_joint(A, B, 0, '1')", "return victim:scale()",
       "World.weld_joint: true | World.scale: the World has been released by __gc"},
      {"pair()", "victim:distance_joint(A, B, 0, 0, 0, '10')", "return victim:scale()",
       "World.distance_joint: true | World.scale: the World has been released by __gc"},
      {"pair()", "victim:prismatic_joint(A, B, 0, 0, '1', 0)", "return victim:scale()",
       "World.prismatic_joint: true | World.scale: the World has been released by __gc"},
      {"pair()", "victim:mouse_joint(A, 0, 0, '1')", "return victim:scale()",
       "World.mouse_joint: true | World.scale: the World has been released by __gc"},
      {"engine:new_world()", "victim:body_count()", "return victim:scale()",
       "World.body_count: not collected | true"},
      {"engine:new_world()", "victim:set_paused('1')", "return victim:scale()",
       "World.set_paused: not collected | true"},
      {"engine:new_world()", "victim:is_paused()", "return victim:scale()",
       "World.is_paused: not collected | true"},
      {"engine:new_world()", "victim:steps()", "return victim:scale()",
       "World.steps: not collected | true"},
      {"engine:new_world()", "victim:is_destroyed()", "return victim:scale()",
       "World.is_destroyed: not collected | true"},
      {"engine:new_world()", "victim:destroy()", "return victim:scale()",
       "World.destroy: not collected | true"},
      {"body()", "victim:add_box(10, '10', options)", "return victim:mass()",
       "Body.add_box: not collected | true"},
      {"body()", "victim:add_circle('5', options)", "return victim:mass()",
       "Body.add_circle: not collected | true"},
      {"body()", "victim:add_polygon(corners)", "return victim:mass()",
       "Body.add_polygon: not collected | true"},
      {"body()", "victim:add_chain(corners, true)", "return victim:mass()",
       "Body.add_chain: not collected | true"},
      {"body()", "victim:is_destroyed()", "return victim:mass()",
       "Body.is_destroyed: not collected | true"},
      {"body()", "victim:entity()", "return victim:mass()",
       "Body.entity: true | Body.mass: the Body has been released by __gc"},
      {"body()", "victim:position()", "return victim:mass()",
       "Body.position: not collected | true"},
      {"body()", "victim:set_position('1', 2)", "return victim:mass()",
       "Body.set_position: not collected | true"},
      {"body()", "victim:angle()", "return victim:mass()", "Body.angle: not collected | true"},
      {"body()", "victim:set_angle('1')", "return victim:mass()",
       "Body.set_angle: not collected | true"},
      {"body()", "victim:velocity()", "return victim:mass()",
       "Body.velocity: not collected | true"},
      {"body()", "victim:set_velocity('1', 2)", "return victim:mass()",
       "Body.set_velocity: not collected | true"},
      {"body()", "victim:angular_velocity()", "return victim:mass()",
       "Body.angular_velocity: not collected | true"},
      {"body()", "victim:set_angular_velocity('1')", "return victim:mass()",
       "Body.set_angular_velocity: not collected | true"},
      {"body()", "victim:apply_force('1', 2, 3, 4)", "return victim:mass()",
       "Body.apply_force: not collected | true"},
      {"body()", "victim:apply_impulse('1', 2)", "return victim:mass()",
       "Body.apply_impulse: not collected | true"},
      {"body()", "victim:apply_torque('1')", "return victim:mass()",
       "Body.apply_torque: not collected | true"},
      {"body()", "victim:apply_angular_impulse('1')", "return victim:mass()",
       "Body.apply_angular_impulse: not collected | true"},
      {"body()", "victim:mass()", "return victim:mass()", "Body.mass: not collected | true"},
      {"body()", "victim:kind()", "return victim:mass()", "Body.kind: not collected | true"},
      {"body()", "victim:set_kind('1')", "return victim:mass()",
       "Body.set_kind: not collected | true"},
      {"body()", "victim:set_bullet(1)", "return victim:mass()",
       "Body.set_bullet: not collected | true"},
      {"body()", "victim:is_bullet()", "return victim:mass()",
       "Body.is_bullet: not collected | true"},
      {"body()", "victim:set_fixed_rotation(1)", "return victim:mass()",
       "Body.set_fixed_rotation: not collected | true"},
      {"body()", "victim:is_fixed_rotation()", "return victim:mass()",
       "Body.is_fixed_rotation: not collected | true"},
      {"body()", "victim:set_damping('1', 2)", "return victim:mass()",
       "Body.set_damping: not collected | true"},
      {"body()", "victim:set_gravity_scale('2')", "return victim:mass()",
       "Body.set_gravity_scale: not collected | true"},
      {"body()", "victim:set_awake(1)", "return victim:mass()",
       "Body.set_awake: not collected | true"},
      {"body()", "victim:is_awake()", "return victim:mass()",
       "Body.is_awake: not collected | true"},
      {"body()", "victim:destroy()", "return victim:mass()",
       "Body.destroy: not collected | [Body.mass] the body has been destroyed"},
      {"mouse()", "victim:set_target('1', 2)", "return victim:is_destroyed()",
       "Joint.set_target: not collected | true"},
      {"joint()", "victim:set_motor('1', 2)", "return victim:is_destroyed()",
       "Joint.set_motor: not collected | true"},
      {"joint()", "victim:set_limits('1', 2)", "return victim:is_destroyed()",
       "Joint.set_limits: not collected | true"},
      {"joint()", "victim:clear_limits()", "return victim:is_destroyed()",
       "Joint.clear_limits: not collected | true"},
      {"joint()", "victim:is_destroyed()", "return victim:is_destroyed()",
       "Joint.is_destroyed: not collected | true"},
      {"joint()", "victim:destroy()", "return victim:is_destroyed()",
       "Joint.destroy: not collected | true"},
      // The engine, released while it reads the names of prefetch's table: the last row.
      {"engine", "victim:prefetch(names)", "victim:spawn()",
       "Engine.prefetch: true | Engine.spawn: the Engine has been released by __gc"},
  };
  // Each attempt makes a victim and drops an empty table whose finalizer releases the victim, but
  // only while inside is true, which is just around the call. The collector settings make a cycle
  // likely to end during any allocation, yet not certain, hence the repeats. An attempt whose call
  // failed with "released by __gc" does not count, because the release came before the member had
  // reached its object. The first attempt that counts, or the last one, prints the row.
  std::string script = R"(
-- Every allocation may run a step of the collector.
collectgarbage("incremental", 10, 1000)
names = {7}
sparks = {image = 7}
-- The last holders of what they hold: an entity off the engine's lists, a title on the heap.
function destroyed() local e = engine:spawn() engine:destroy(e) return e end
-- Made before the calls, so that no argument allocates on the way to the member.
spare, spare2, noop = engine:spawn(), engine:spawn(), function() end
options, corners = {tag = 'box'}, {0, 0, 10, 0, 0, 10}
function body() return engine:new_world():add_body(spare) end
function pair() local w = engine:new_world() A, B = w:add_body(spare), w:add_body(spare2) return w end
function joint() local w = pair() return w:revolute_joint(A, B, 0, 0) end
function mouse() local w = pair() return w:mouse_joint(A, 0, 0, 1) end
long = string.rep("title ", 10)
-- What the overlap rows find: a new entity over `partner` each time, the one before gone unless
-- its handle was released.
function found()
  if last then pcall(engine.destroy, engine, last) end
  last = engine:spawn() last:set_rect(8, 8) last.x, last.y = 1000, 1000 last:set_hit_group(5)
  return last
end
partner = found() last = nil
local function outcome(ok, message)
  return ok and "true" or (tostring(message):gsub('^%[string ".-"%]:%d+: ', ''))
end
local function mid_call(name, make, call, later)
  for attempt = 1, 2000 do
    local victim = make()
    local inside, released = false, false
    setmetatable({}, {__gc = function()
      if inside and not released then
        released = true
        debug.getmetatable(victim).__gc(victim)
      end
    end})
    inside = true
    local ok, message = pcall(call, victim)
    inside = false
    -- Released before the member began, on the way to it: try again.
    local early = released and not ok and tostring(message):find("released by __gc")
    if (released and not early) or attempt == 2000 then
      local first = released and outcome(ok, message) or "not collected"
      print(name .. ": " .. first .. " | " .. outcome(pcall(later, victim)))
      return
    end
  end
end
)";
  std::string expected;
  // The rows run in order in one script. Those that take the engine as their victim share the one
  // global object, so the prefetch row, which does release it, must stay at the end: rows after it
  // could not make their victims.
  for (const auto& [make, call, later, result] : cases) {
    // The characters before the first colon of the expected line, such as "Entity.pixmap". The
    // name is therefore written once in each row and serves for the script as well.
    const std::string name(result, std::string_view(result).find(':'));
    // make, call and later are pasted in as function bodies. make has "return" put before it, so
    // it must be an expression, while the other two may be statements. The victim comes in as a
    // parameter and is not an upvalue of theirs.
    script += "mid_call('" + name + "', function() return " + make + " end, function(victim) " +
              call + " end, function(victim) " + later + " end)\n";
    expected += std::string(result) + "\n";
  }
  // Only the rows: loads and entities going log lines of their own.
  std::istringstream lines(
      run(script, {{"7", "images/corners_64x32.avif"}, {"8", "sounds/tone_stereo_44k.ogg"}}));
  std::string rows;
  for (std::string line; std::getline(lines, line);) {
    // The bar with its spaces is what marks a row's own line, so a new row needs it in its
    // expected text. Anything else that was printed is passed over.
    if (line.find(" | ") != std::string::npos) {
      rows += line + "\n";
    }
  }
  // Compared as one text, so a row that is missing, out of order or printed twice fails as well as
  // one with the wrong outcome.
  EXPECT_EQ(rows, expected);
}
