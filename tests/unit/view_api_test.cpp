// The camera, the logical size, the filter and the window while running, as scripts see them.
#include "game.hpp"

#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace {
// What the script printed after the prelude (a 64 x 48 window), without frame-rate lines.
std::string run(const std::string& script) {
  // The tree is fresh for each call, so no file from one script can reach the next; its destructor
  // deletes the directory once the output has been returned.
  tree t;
  t.file("scripts/main.lua", game_prelude + script);
  // Matches a whole line made of digits, a point and one digit, such as "60.0". A script line that
  // prints a lone value of that shape is dropped too, so a test must print it beside another value
  // or with more decimals: the row that reads the camera's x after a release adds 0.25 and gets
  // "32.25", where a bare "32.0" would vanish.
  static const std::regex rate("^[0-9]+\\.[0-9]\n", std::regex::multiline);
  return std::regex_replace(play(t, [](lua_State*) {}), rate, "");
}
} // namespace

// Joins every row into one script and compares the whole output, so all rows share one engine and
// one run. A Lua syntax error in a single statement would stop the rest from running as well.
TEST(view_api, members_convert_check_and_refuse) {
  struct row {
    // Becomes the body of a Lua function whose parameter `c` is a newly fetched camera handle, so
    // a row that releases its handle does not spoil the next. A `return` has to come last.
    const char* statement;
    // The returned values separated by tabs, or the error message: the wrapper drops pcall's
    // status and prints what follows it. A statement that neither returns nor fails prints an
    // empty line.
    const char* printed;
  };
  // Order matters, because only the camera's four members and the logical size are reset between
  // rows. The title set to 42 is read again by the row whose refused title must leave it alone,
  // and the rows that rely on the 64 x 48 view come before the window becomes 80 x 60. With zoom
  // 4, window point (0, 0) lies 32 and 24 pixels from the centre, hence 32 - 32/4 = 24 and 24 -
  // 24/4 = 18.
  const row rows[] = {
      {"return c.x, c.y, c.zoom, c.angle", "32.0\t24.0\t1.0\t0.0"},
      {"c.x = '7.5' c.y = 3 return c.x, c.y", "7.5\t3.0"},
      {"c.zoom = {} return c.zoom", "[Camera.zoom] zoom out of range: 0, expected a number from "
                                    "0.0009765625 to 1024"},
      {"c.zoom = 4 return c:to_world(0, 0)", "24.0\t18.0"},
      {"c.zoom = 2 c.x, c.y = 100, 50 return c:to_window(100, 50)", "32.0\t24.0"},
      {"c.angle = 90 return c:to_world(33, 24)", "32.0\t25.0"},
      {"c:set_fixed('3', 1) return c:is_fixed(3), c:is_fixed(2.6), c:is_fixed(4)",
       "true\ttrue\tfalse"},
      {"c:set_fixed(3, true) c:set_fixed(3) return c:is_fixed(3)", "false"},
      {"c.x = 0/0", "[Camera.x] position out of range: nan, expected a finite number"},
      {"c.width = 1", "sol: cannot set (new_index) into this object: no defined new_index "
                      "operation on usertype"},
      {"return c.width, Camera.new, engine:camera() == c, c == engine", "nil\tnil\ttrue\tfalse"},
      {"return Camera.zoom", "Camera.zoom: expected a Camera before the dot, as in object.zoom, "
                             "got table"},
      {"return c.to_world(1, 2)", "Camera.to_world: expected a Camera before the colon, as in "
                                  "object:to_world(...), got number"},
      {"return Camera.set_fixed(engine, 1)", "Camera.set_fixed: expected a Camera before the "
                                             "colon, as in object:set_fixed(...), got Engine"},
      {"debug.getmetatable(c).__gc(c) return c.x",
       "Camera.x: the Camera has been released by __gc"},
      // Only that handle: the engine keeps its camera.
      {"debug.getmetatable(c).__gc(c) return engine:camera().x + 0.25", "32.25"},
      {"engine:set_logical_size(320, 180) return engine:logical_size()", "320\t180"},
      {"engine:set_logical_size(320, 180) engine:set_logical_size(0, 0) "
       "return engine:logical_size()",
       "0\t0"},
      {"engine:set_logical_size(16385, 10)",
       "[Engine.set_logical_size] logical size out of range: 16385x10, expected 1 to 16384 each, "
       "or 0x0 for none"},
      {"engine:set_logical_size(-1, -1)",
       "[Engine.set_logical_size] logical size out of range: -1x-1, expected 1 to 16384 each, or "
       "0x0 for none"},
      {"engine:set_logical_size(32, 24) return c:to_world(0, 0)", "16.0\t12.0"},
      {"engine:set_integer_scale(0) return engine:is_integer_scale()", "true"},
      {"return engine:filter(), engine:set_filter(Filter.linear), engine:filter()", "0\tnil\t1"},
      {"engine:set_filter(2)", "Engine.set_filter: no such filter: 2"},
      {"engine:set_window_size(0, 0)",
       "[Engine.set_window_size] window size out of range: 0x0, expected 1 to 16384 each"},
      {"engine:set_window_size(100000, 100000)",
       "[Engine.set_window_size] window size out of range: 100000x100000, expected 1 to 16384 "
       "each"},
      {"engine:set_window_size(80.4, '60') return engine:window_size()", "80\t60"},
      {"return engine:title(), engine:set_title(42), engine:title()", "tests\tnil\t42"},
      {"engine:set_title('a\\0b')", "[Engine.set_title] title holds a NUL byte: at byte 2"},
      {"pcall(engine.set_title, engine, 'a\\0b') return engine:title()", "42"},
      {"return engine:is_fullscreen(), engine:set_fullscreen(1), engine:is_fullscreen()",
       "false\tnil\ttrue"},
      {"engine:set_fullscreen(true) engine:set_fullscreen(nil) return engine:is_fullscreen()",
       "false"},
      {"return Filter.nearest, Filter.linear, Filter.best", "0\t1\tnil"},
      {"Filter.nearest = 3", "sol: cannot modify the elements of an enumeration table"},
      {"return Input.resized", "17"},
      {"return EngineFactory.new():set_resizable(true):set_title('x') ~= nil", "true"},
  };
  // Each row starts from an unmoved camera and no logical size.
  std::string script = "local function row(f) local c = engine:camera() "
                       "c.x, c.y, c.zoom, c.angle = 32, 24, 1, 0 engine:set_logical_size(0, 0) "
                       "print(select(2, pcall(f, c))) end\n";
  std::string expected;
  for (const auto& [statement, printed] : rows) {
    script += std::string("row(function(c) ") + statement + " end)\n";
    // One line per row, in step with the script; a statement that printed anything itself would
    // shift all the lines after it.
    expected += std::string(printed) + "\n";
  }
  // Errors raised by the API itself carry the script's position first.
  const std::string out =
      std::regex_replace(run(script), std::regex("\\[string \"...\"\\]:[0-9]+: "), "");
  EXPECT_EQ(out, expected);
}

// The logical size is half the window, so window point (40, 20) becomes (20, 10). That is (4, -2)
// from the logical centre (16, 12), and zoom 2 halves it to (2, -1), giving world (1002, 499). The
// press at (32, 24) falls on the centre and so on the camera's own point. The position read in
// frame 2 is still the motion's (20, 10), not the press's (16, 12).
TEST(view_api, the_mouse_reports_logical_coordinates_and_picks_in_the_world) {
  EXPECT_EQ(run(R"(
engine:set_logical_size(32, 24)
local camera = engine:camera()
camera.x, camera.y, camera.zoom = 1000, 500, 2
engine:on_input(function(event)
  if event.kind == Input.mousemotion or event.kind == Input.mousedown then
    print(event.kind == Input.mousedown and "down" or "motion", event.x, event.y,
      camera:to_world(event.x, event.y))
  end
end)
engine:spawn():on_update(function()
  if frame == 1 then
    -- Window pixels of the 64 x 48 window: twice the logical ones.
    engine:push_input({kind = Input.mousemotion, x = 40, y = 20})
    engine:push_input({kind = Input.mousedown, button = MouseButton.left, x = 32, y = 24})
  elseif frame == 2 then
    print("position", engine:mouse_position())
    engine:quit()
  end
end)
engine:run()
)"),
            "motion\t20\t10\t1002.0\t499.0\n"
            "down\t16\t12\t1000.0\t500.0\n"
            "position\t20\t10\n");
}

// The resize asked for in frame 1 must reach the handler before frame 2 updates, which the order
// of the printed lines checks. Frame 3 removes the handler, so size changes caused by the later
// toggles cannot add lines to the output. Frames 4 to 30 turn fullscreen on when even and off when
// odd; frame 30 leaves it on, so the last call has a real change to make before the state is
// printed.
TEST(view_api, a_resize_is_an_input_event_and_fullscreen_toggles_every_frame) {
  EXPECT_EQ(run(R"(
engine:on_input(function(event)
  if event.kind == Input.resized then print("resized", event.width, event.height) end
end)
local camera = engine:camera()
local e = engine:spawn()
e:set_rect(10, 10)
engine:spawn():on_update(function()
  if frame == 1 then
    engine:set_window_size(200, 100)
  elseif frame == 3 then
    print("size", engine:window_size())
    -- Where the view's centre is now: the camera stays on its world point.
    print("centre", camera:to_world(100, 50))
    engine:on_input(nil)
  elseif frame == 2 then
    print("frame 2")
  elseif frame <= 30 then
    engine:set_fullscreen(frame % 2 == 0)
    camera.x = camera.x + 1
  else
    engine:set_fullscreen(false)
    print("fullscreen", engine:is_fullscreen())
    engine:quit()
  end
end)
engine:run()
)"),
            "resized\t200\t100\n"
            "frame 2\n"
            "size\t200\t100\n"
            "centre\t32.0\t24.0\n"
            "fullscreen\tfalse\n");
}
