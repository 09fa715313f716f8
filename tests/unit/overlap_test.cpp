/*
 * Checks the hit tests twice, first by calling overlap, contains and crosses on hand-made shapes,
 * then through Lua scripts that set hit groups and query the engine. The scripted tests go through
 * run, which plays a script in a tree with the game prelude, drops log and frame-rate lines, and
 * gives back what the script printed as text to compare. Table-driven tests join their rows into
 * one script, so a row sees the state that earlier rows left, and the order of rows matters. Later
 * tests cover when moved entities are seen within a frame, since the queries work from a broad
 * phase that is refreshed once a frame.
 */
#include "game.hpp"
#include "world/overlap.hpp"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

namespace {
const std::string fixtures = LUNETTE_FIXTURES;

// A box of the given centre and half sides, turned by `degrees`.
hitarea box(double cx, double cy, double rx, double ry, double degrees = 0) {
  // The rectangle is made from its top-left corner and full sides, so the centre and half sides
  // are converted: box(12.5, 0, 5, 5) starts at (7.5, -5) and is 10 by 10.
  hitarea a = hitarea::rectangle(cx - rx, cy - ry, 2 * rx, 2 * ry);
  // The turn is stored as cosine and sine, converted here from degrees. At 45 both are about
  // 0.707, which puts the corners of a 5 by 5 half-side box 7.07 from its centre along the axes.
  a.cosine = std::cos(degrees * 3.14159265358979323846 / 180);
  a.sine = std::sin(degrees * 3.14159265358979323846 / 180);
  return a;
}

hitarea circle(double cx, double cy, double r) {
  hitarea a;
  // A radius of 0 has to become the empty kind, which meets nothing, rather than a circle of no
  // size. The comparison also sends a negative or nan radius there.
  a.is = r > 0 ? hitarea::kind::circle : hitarea::kind::none;
  a.cx = cx;
  a.cy = cy;
  a.rx = a.ry = r;
  return a;
}

// Whether the line is the frame-rate figure a slow run prints once a second.
bool frame_rate(const std::string& line) {
  // Matches digits, a dot and exactly one more digit, as in 60.0, but not 12.34 or a whole number.
  // A test script must therefore not print such a figure alone on a line, or run would drop it;
  // 3.0 among other values on a line is kept.
  const size_t dot = line.find('.');
  return dot != std::string::npos && dot > 0 && dot + 2 == line.size() &&
         line.find_first_not_of("0123456789.") == std::string::npos;
}

// What the script printed, without the engine's log lines.
std::string run(const std::string& script) {
  tree t;
  t.fixture("images/corners.avif", fixtures + "/images/corners_64x32.avif")
      .file("scripts/main.lua", game_prelude + script);
  // These scripts need no extra Lua functions, so the hook that could register some does nothing.
  std::istringstream lines(play(t, [](lua_State*) {}));
  std::string printed;
  for (std::string line; std::getline(lines, line);) {
    // Prefixes count only at the start of a line. Empty lines pass the filter, which matters
    // because a query that finds nothing is printed as an empty line and its row expects one.
    if (line.rfind("entity::", 0) != 0 && line.rfind("[pixmappool]", 0) != 0 && !frame_rate(line)) {
      printed += line + "\n";
    }
  }
  return printed;
}
} // namespace

// Only shared inside counts, so shapes that merely touch do not overlap: boxes that meet at x 5,
// or circles of radius 5 whose centres are 10 apart.
TEST(overlap, shapes_overlap_when_their_insides_meet) {
  // The numbers sit close to the limit on either side. A box turned by 45 degrees reaches x 7.07,
  // short of the box starting at 7.5 but past the one starting at 6. The circle at (8, 8) is 4.24
  // from the corner (5, 5), beyond its radius of 4, while the one at (7, 7) is 2.83 away, within
  // 3. The circle at (0, 8) would only touch the box unturned, and lies well inside once the box
  // is turned by 90 degrees.
  const struct {
    const char* what;
    hitarea a, b;
    bool expected;
  } cases[] = {
      {"boxes apart", box(0, 0, 5, 5), box(20, 0, 5, 5), false},
      {"boxes sharing an edge", box(0, 0, 5, 5), box(10, 0, 5, 5), false},
      {"boxes by a pixel", box(0, 0, 5, 5), box(9, 0, 5, 5), true},
      {"box inside a box", box(0, 0, 50, 50), box(3, 3, 1, 1), true},
      // Apart along their bounding boxes' diagonal, and only a turn tells.
      {"turned corner short of a box", box(0, 0, 5, 5, 45), box(12.5, 0, 5, 5), false},
      {"turned corner into a box", box(0, 0, 5, 5, 45), box(11, 0, 5, 5), true},
      {"bounding boxes meet, turned boxes do not", box(0, 0, 10, 1, 45), box(10, -10, 3, 3), false},
      {"long thin turned box across a box", box(0, 0, 40, 1, 30), box(30, 15, 3, 3), true},
      {"circles apart", circle(0, 0, 5), circle(10, 0, 5), false},
      {"circles crossing", circle(0, 0, 5), circle(9, 0, 5), true},
      {"circle off a box's corner", circle(8, 8, 4), box(0, 0, 5, 5), false},
      {"circle over a box's corner", circle(7, 7, 3), box(0, 0, 5, 5), true},
      {"circle inside a box", box(0, 0, 50, 50), circle(1, 1, 2), true},
      {"circle by a turned box's side", circle(0, 8, 3), box(0, 0, 10, 5, 90), true},
      {"empty box", box(0, 0, 0, 5), box(0, 0, 5, 5), false},
      {"empty circle", circle(0, 0, 0), box(0, 0, 5, 5), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(overlap(c.a, c.b), c.expected) << c.what;
    // The answer must not depend on the order of the arguments, which matters most where a circle
    // meets a box.
    EXPECT_EQ(overlap(c.b, c.a), c.expected) << c.what << ", the other way";
  }
}

// Left and top edges belong to a box, right and bottom edges do not, and a point exactly on a
// circle is outside. In the turned box (6, 0) is inside, as the corner reaches 7.07, while (5, 5)
// lies 7.07 along a turned side's direction, past the half side of 5. A nan coordinate is in no
// shape.
TEST(overlap, points_and_segments_meet_shapes) {
  // An unturned box covers the pixels it is drawn on: 0 to 9 across.
  const hitarea drawn = hitarea::rectangle(0, 0, 10, 10);
  const struct {
    const char* what;
    hitarea a;
    double x, y;
    bool expected;
  } points[] = {
      {"top-left pixel", drawn, 0, 0, true},
      {"last pixel", drawn, 9.5, 9.5, true},
      {"right edge", drawn, 10, 5, false},
      {"bottom edge", drawn, 5, 10, false},
      {"left of it", drawn, -0.5, 5, false},
      {"turned box's corner region", box(0, 0, 5, 5, 45), 6, 0, true},
      {"outside a turned box, inside its bounds", box(0, 0, 5, 5, 45), 5, 5, false},
      {"inside a circle", circle(0, 0, 5), 3, 3, true},
      {"on a circle", circle(0, 0, 5), 5, 0, false},
      {"nan", drawn, std::nan(""), 5, false},
  };
  for (const auto& p : points) {
    EXPECT_EQ(contains(p.a, p.x, p.y), p.expected) << p.what;
  }
  // Segments end where their points are: the one that stops at x -6 misses a circle reaching to
  // -5, although its line would cross it. One lying wholly inside counts, and one of no length
  // acts as a point. The segment from (4, -8) to (8, -4) passes through the turned box's bounds
  // but stays outside its slanted side.
  const struct {
    const char* what;
    hitarea a;
    double x1, y1, x2, y2;
    bool expected;
  } segments[] = {
      {"through", drawn, -5, 5, 15, 5, true},
      {"short of it", drawn, -5, 5, -1, 5, false},
      {"inside", drawn, 2, 2, 3, 3, true},
      {"along an edge", drawn, -5, 0, 15, 0, true},
      {"past a corner", drawn, 12, -1, 20, 5, false},
      {"a point inside", drawn, 5, 5, 5, 5, true},
      {"a point outside", drawn, 15, 5, 15, 5, false},
      {"across a turned box's bounds, missing it", box(0, 0, 5, 5, 45), 4, -8, 8, -4, false},
      {"through a turned box", box(0, 0, 5, 5, 45), 0, -8, 0, 8, true},
      {"by a circle", circle(0, 0, 5), -10, 6, 10, 6, false},
      {"through a circle", circle(0, 0, 5), -10, 4, 10, 4, true},
      {"ending before a circle", circle(0, 0, 5), -20, 0, -6, 0, false},
  };
  for (const auto& s : segments) {
    EXPECT_EQ(crosses(s.a, s.x1, s.y1, s.x2, s.y2), s.expected) << s.what;
  }
}

// Each row: statements, then what printing the expression gives. Entities a, b and c are 10 x 10
// rectangles at x 0, 5 and 100 in groups 1, 2 and 2.
TEST(overlap, queries_find_the_shapes_of_their_groups_in_joining_order) {
  // The rows run in one interpreter, so moves, turns and groups last until a later row changes
  // them. At x -7 and 45 degrees a's centre is at -2 and its tip at 5.07, just into b at 5; at x
  // -8 the tip stops at 4.07. Scale works about the centre and also multiplies the hit circle, so
  // radius 6 at scale 2 reaches as far as radius 12 did.
  const struct {
    const char* statements;
    const char* shown;
    const char* printed;
  } cases[] = {
      {"", "a:overlaps(b), a:overlaps(c), a:overlaps(a), b:overlaps(a)",
       "true\tfalse\tfalse\ttrue"},
      {"", "names(engine:query_point(7, 3))", "a b"},
      {"", "names(engine:query_point(7, 3, 2))", "b"},
      {"", "names(engine:query_point(10, 3))", "b"},
      {"", "names(engine:query_rect(0, 0, 200, 10))", "a b c"},
      {"", "names(engine:query_rect(0, 0, 0, 10))", ""},
      {"", "names(engine:query_segment(0, 5, 200, 5, 2))", "b c"},
      {"", "names(engine:query_segment(200, 5, 0, 5))", "a b c"},
      {"", "names(engine:query_entity(a))", "b"},
      // The very handle given set_hit_group: a table keyed by it finds its entry.
      {"data = {[a] = 'A', [b] = 'B'}",
       "data[engine:query_point(7, 3)[2]], rawequal(engine:query_pairs(1, 2)[1][1], a)", "B\ttrue"},
      {"", "names(engine:query_entity(b, 1))", "a"},
      {"", "pairs_of(engine:query_pairs(1, 2))", "a-b"},
      {"", "pairs_of(engine:query_pairs(2, 1))", "b-a"},
      {"c.x = 8", "pairs_of(engine:query_pairs(2, 2)), pairs_of(engine:query_pairs(1, 2))",
       "b-c\ta-b a-c"},
      // Joining order, not spawn order: c joined again last.
      {"c:set_hit_group(nil) c:set_hit_group(2) c.x = 0 b.x = 0",
       "names(engine:query_point(1, 1)), c:hit_group()", "a b c\t2"},
      {"b:set_hit_group(3) b.x, c.x = 5, 100",
       "names(engine:query_point(7, 3, 2)), names(engine:query_point(7, 3))", "\ta b"},
      // The tip of a turned box reaches past its unturned side.
      {"a.angle = 45 a.x = -7", "a:overlaps(b), names(engine:query_point(4.9, 5))", "true\ta"},
      {"a.x = -8", "a:overlaps(b)", "false"},
      {"a.x, a.angle = -10, 0 a:set_hit_circle(3)",
       "a:overlaps(b), a:hit_circle(), b:hit_circle(), names(engine:query_point(-5, 5))",
       "false\t3.0\tnil\ta"},
      {"a:set_hit_circle(12)", "names(engine:query_point(6, 5))", "a b"},
      {"a.scale = 2 a:set_hit_circle(6)", "names(engine:query_point(6, 5))", "a b"},
      {"a:set_hit_circle(nil)", "names(engine:query_point(-14, 5)), a:hit_circle()", "a\tnil"},
      {"a.scale = 0", "names(engine:query_point(-5, 5)), a:overlaps(b)", "\tfalse"},
      // Images and texts count by what they show.
      {"a.scale = 1 a.pixmap = 'images/corners.avif' a.x = 0 a.y = 0",
       "names(engine:query_point(63, 31)), names(engine:query_point(64, 0))", "a\t"},
      {"a.text = 'hit'", "names(engine:query_point(1, 1)), #engine:query_point(a.width - 1, 1)",
       "a\t1"},
      // A line going left and up is where it is drawn: its box ends at (x, y).
      {"a.x, a.y = 50, 50 a:set_line(-20, -10, 2)",
       "names(engine:query_point(35, 45)), names(engine:query_point(60, 55))", "a\t"},
      {"engine:destroy(b)",
       "a:overlaps(b), b:overlaps(a), names(engine:query_rect(-50, -50, 500, 500))",
       "false\tfalse\ta c"},
      {"", "#engine:query_entity(b)", "0"},
      {"a:set_hit_group(nil)", "names(engine:query_rect(-50, -50, 500, 500)), a:hit_group()",
       "c\tnil"},
  };
  // The helpers turn lists of entities into short strings. An entity that is none of a, b and c
  // comes out as a question mark, so a stray result spoils the comparison instead of going unseen.
  std::string script = R"(
function names(list)
  local t = {}
  for i, e in ipairs(list) do t[i] = e == a and "a" or e == b and "b" or e == c and "c" or "?" end
  return table.concat(t, " ")
end
function pairs_of(list)
  local t = {}
  for i, p in ipairs(list) do t[i] = names({p[1]}) .. "-" .. names({p[2]}) end
  return table.concat(t, " ")
end
a, b, c = engine:spawn(), engine:spawn(), engine:spawn()
for i, e in ipairs({a, b, c}) do e:set_rect(10, 10) e:set_hit_group(i == 1 and 1 or 2) end
b.x, c.x = 5, 100
)";
  std::string expected;
  // Script and expected text grow together, one print for each row, and are compared once at the
  // end. A row that raises an error would stop the rows after it as well.
  for (const auto& row : cases) {
    script += std::string(row.statements) + "\nprint(" + row.shown + ")\n";
    expected += std::string(row.printed) + "\n";
  }
  EXPECT_EQ(run(script), expected);
}

// The broad phase never loses what the exact test finds: random shapes, each query against every
// pair tested one by one, in several frames while everything moves.
TEST(overlap, queries_agree_with_testing_every_pair) {
  // The seed is fixed, so the shapes repeat from run to run. Widths may be 0, which makes some
  // boxes empty, and every third entity has a hit circle. The callback moves everything before its
  // first query, because positions changed after that could be missed until the next frame. check
  // walks all 300 entities, so it counts both missed and extra results, while the pairs are
  // compared by number only. The last line also requires some pairs, so that agreeing on nothing
  // does not pass.
  EXPECT_EQ(run(R"(
math.randomseed(7)
local all = {}
for i = 1, 300 do
  local e = engine:spawn()
  if i % 3 == 0 then e:set_hit_circle(math.random(1, 20)) end
  e:set_rect(math.random(0, 40), math.random(1, 60))
  e.x, e.y = math.random(-400, 400), math.random(-400, 400)
  e.angle = math.random(0, 359)
  e.scale = ({1, 1, 0.5, 3})[i % 4 + 1]
  e:set_hit_group(i % 2 + 1)
  all[i] = e
end
local speed = {}
for i, e in ipairs(all) do speed[i] = {math.random(-9, 9), math.random(-9, 9)} end
local bad = 0
local function check(found, want, what)
  local seen = {}
  for _, e in ipairs(found) do seen[e] = true end
  for _, e in ipairs(all) do
    local hit = false
    for _, f in ipairs(found) do if f == e then hit = true end end
    if hit ~= (want(e) or false) then bad = bad + 1 print(what) end
  end
end
engine:spawn():on_update(function()
  for i, e in ipairs(all) do e.x, e.y = e.x + speed[i][1], e.y + speed[i][2] end
  -- A teleport: the frame's refresh sees it.
  all[5].x = -all[5].x
  for k = 1, 20 do
    local probe = all[k * 7]
    check(engine:query_entity(probe, 1), function(e)
      return e ~= probe and e:hit_group() == 1 and probe:overlaps(e)
    end, "query_entity")
  end
  local pairs = engine:query_pairs(1, 2)
  local count = 0
  for _, a in ipairs(all) do
    for _, b in ipairs(all) do
      if a:hit_group() == 1 and b:hit_group() == 2 and a:overlaps(b) then count = count + 1 end
    end
  end
  if count ~= #pairs then bad = bad + 1 print("pairs", count, #pairs) end
  if frame == 5 then print("mismatches", bad, "pairs", #pairs > 0) engine:quit() end
end)
engine:run()
)"),
            "mismatches\t0\tpairs\ttrue\n");
}

// Entities spawned, destroyed and moved within a frame, by callbacks that query.
TEST(overlap, queries_inside_callbacks_that_spawn_and_destroy) {
  // A bullet is updated in the frame that spawns it and moves 10 a frame. After four updates it
  // covers 40 to 44, and after five 50 to 54, inside the enemy at 50 to 70, so bullet n hits in
  // frame n + 4. By frame 9 five of the nine bullets have destroyed themselves, and the last query
  // finds the other four.
  EXPECT_EQ(run(R"(
local enemy = engine:spawn()
enemy:set_rect(20, 20)
enemy.x = 50
enemy:set_hit_group(2)
local bullets = 0
engine:spawn():on_update(function()
  -- A bullet a frame, flying right into the enemy.
  local b = engine:spawn()
  b:set_rect(4, 4)
  b:set_hit_group(1)
  bullets = bullets + 1
  local n = bullets
  b:on_update(function(self)
    self.x = self.x + 10
    for _, hit in ipairs(engine:query_entity(self, 2)) do
      print("frame", frame, "bullet", n, "hits", hit == enemy)
      engine:destroy(self)
    end
  end)
  -- Found at once, before any frame refreshed the broad phase.
  assert(#engine:query_point(1, 1, 1) >= 1)
  if frame == 9 then engine:quit() end
end)
engine:run()
print(#engine:query_rect(0, 0, 1000, 1000, 1))
)"),
            "frame\t5\tbullet\t1\thits\ttrue\n"
            "frame\t6\tbullet\t2\thits\ttrue\n"
            "frame\t7\tbullet\t3\thits\ttrue\n"
            "frame\t8\tbullet\t4\thits\ttrue\n"
            "frame\t9\tbullet\t5\thits\ttrue\n"
            "4\n");
}

TEST(overlap, bad_arguments_raise_clear_errors) {
  const struct {
    const char* call;
    const char* message;
  } cases[] = {
      {"engine:query_point(0/0, 1)",
       "[Engine.query_point] coordinate out of range: nan, expected a number from -1099511627776 "
       "to 1099511627776"},
      {"engine:query_point(1, 1/0)",
       "[Engine.query_point] coordinate out of range: inf, expected a number from -1099511627776 "
       "to 1099511627776"},
      {"engine:query_segment(0, 0, -2^41, 0)",
       "[Engine.query_segment] coordinate out of range: -2199023255552, expected a number from "
       "-1099511627776 to 1099511627776"},
      {"engine:query_rect(0, 0, -1, 2)",
       "[Engine.query_rect] rectangle size out of range: -1x2, expected 0 to 2199023255552 each"},
      {"engine:query_rect(0, 0, 1, 0/0)",
       "[Engine.query_rect] rectangle size out of range: 1xnan, expected 0 to 2199023255552 each"},
      {"engine:query_rect(0, 0, 1, 1, 0)",
       "[Engine.query_rect] group out of range: 0, expected 1 to 2147483647"},
      {"engine:query_pairs(1)",
       "[Engine.query_pairs] group out of range: 0, expected 1 to 2147483647"},
      {"engine:query_entity(5)", "Engine.query_entity: expected an Entity, got number"},
      {"e:set_hit_group(-3)",
       "[Entity.set_hit_group] group out of range: -3, expected 1 to 2147483647"},
      {"e:set_hit_circle(-1)",
       "[Entity.set_hit_circle] radius out of range: -1, expected a number from 0 to 16384"},
      {"e:set_hit_circle(0/0)",
       "[Entity.set_hit_circle] radius out of range: nan, expected a number from 0 to 16384"},
      {"e:overlaps({})", "Entity.overlaps: expected an Entity, got table"},
      {"e.overlaps(engine, e)",
       "Entity.overlaps: expected an Entity before the colon, as in object:overlaps(...), got "
       "Engine"},
      {"local s = engine:spawn() debug.getmetatable(s).__gc(s) e:overlaps(s)",
       "Entity.overlaps: the Entity has been released by __gc"},
  };
  std::string script = "e = engine:spawn()\n";
  std::string expected;
  for (const auto& [call, message] : cases) {
    // The second result of pcall is the error message. Should a call succeed there is none and
    // print gives an empty line, so the lines below still match their own rows and the difference
    // points at the right one.
    script += std::string("print(select(2, pcall(function() ") + call + " end)))\n";
    expected += std::string(message) + "\n";
  }
  // Without the chunk's position.
  std::string cleaned;
  std::istringstream lines(run(script));
  for (std::string line; std::getline(lines, line);) {
    // A position looks like [string "..."]:2: and is cut up to the space after it. The search
    // starts at the closing bracket because there is a space right after the word string too.
    // Messages that open with a name in brackets, such as [Engine.query_point], are left whole.
    const auto at = line.find("]:");
    cleaned += (line.rfind("[string", 0) == 0 ? line.substr(line.find(' ', at) + 1) : line) + "\n";
  }
  EXPECT_EQ(cleaned, expected);
}

// The broad phase looks again at the first query of each frame: an entity that keeps moving is
// found where it is later in the frame, from the second frame on; one moved far after the
// frame's first query is found again from the next frame.
TEST(overlap, queries_later_in_a_frame_find_entities_that_moved_since_its_first) {
  // The spawning order sets the updating order the test needs: a far-off query that triggers the
  // refresh, then the enemy's move, then the query that looks for it. In frame 1 the enemy is at
  // 10 and not found, in frame 2 its steady motion is allowed for, and the jump to 500 in frame 4
  // is missed until frame 5.
  EXPECT_EQ(run(R"(
engine:spawn():on_update(function() engine:query_point(-1000, -1000) end)
local enemy = engine:spawn()
enemy:set_rect(10, 10)
enemy:set_hit_group(2)
enemy:on_update(function(self)
  self.x = self.x + 10
  if frame == 4 then self.x = 500 end
end)
engine:spawn():on_update(function()
  print(frame, enemy.x, #engine:query_point(enemy.x + 5, 5, 2))
  if frame == 6 then engine:quit() end
end)
engine:run()
)"),
            "1\t10\t0\n2\t20\t1\n3\t30\t1\n4\t500\t0\n5\t510\t1\n6\t520\t1\n");
}

// What the queries keep where the debug library reaches it, overwritten: they go on.
TEST(overlap, queries_survive_the_registry_overwritten) {
  // Lua allows existing fields to be overwritten during a traversal with pairs, so the loop may
  // change the registry as it goes. The query runs twice, so that the second call works with
  // whatever the first one put back, and its result must still equal the entity's own handle.
  EXPECT_EQ(run(R"(
local e = engine:spawn()
e:set_rect(10, 10)
e:set_hit_group(1)
local registry = debug.getregistry()
for key in pairs(registry) do
  if type(key) == "userdata" or key == "lunette.overlap" then registry[key] = 5 end
end
print(#engine:query_point(1, 1), engine:query_point(1, 1)[1] == e)
)"),
            "1\ttrue\n");
}
