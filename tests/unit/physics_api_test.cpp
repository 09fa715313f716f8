/*
 * Drives the physics API from Lua scripts and compares the printed text exactly, down to the
 * digits of resting positions. run puts a small world with a ground and one falling box before
 * each script, so a test starts with w, g, b and e in place. The tests go from refused arguments
 * to stepping, contacts, queries and joints, and then to what becomes of handles whose world,
 * body, entity or engine has gone. Entity destructor lines are part of the expected text here, so
 * a change in when an entity is collected shows up as a failure.
 */
#include "game.hpp"

#include <gtest/gtest.h>
#include <regex>

namespace {
// Given to scripts as quit(). It queues the event of a closed window, so the loop ends when it
// next reads its events, not inside the call; the script then goes on after engine:run().
int quit(lua_State*) {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  return 0;
}

// Runs the script after the prelude and a world `w` (gravity 320 down, 32 pixels a metre) with a
// static ground box `g` (640 x 20, top at y 400) and a dynamic 20 x 20 box `b` on entity `e`,
// its corner at (100, 0).
std::string run(const std::string& script) {
  // Entities are placed by their corner and bodies by their centre: e at (100, 0) with sides of 20
  // gives b the position (110, 10), and the ground's centre lies at (320, 410). The script is
  // joined to the same chunk, so it can use the prelude's locals as well as its globals. try
  // prints ok or the error without the chunk position; the brackets around gsub drop its second
  // result, the count of replacements.
  tree t;
  t.file("scripts/main.lua", game_prelude + R"(
w = engine:new_world(0, 320)
local ground = engine:spawn()
ground:set_rect(640, 20)
ground.y = 400
g = w:add_body(ground, BodyType.static)
g:add_box(640, 20)
e = engine:spawn()
e:set_rect(20, 20)
e.x = 100
b = w:add_body(e)
b:add_box(20, 20)
function try(f, ...)
  local ok, message = pcall(f, ...)
  print(ok and "ok" or (tostring(message):gsub('^%[string ".-"%]:%d+: ', '')))
end
)" + script);
  // Without the frame-rate line, which a run of a second or more (slow under the sanitizers)
  // prints.
  return std::regex_replace(play(t, [](lua_State* state) { lua_register(state, "quit", quit); }),
                            std::regex("^[0-9]+\\.[0-9]\n", std::regex::multiline), "");
}

// Each row is a call and the whole message it must raise, including the method's name, the value
// given and the range allowed.
TEST(physics_api, values_box2d_would_choke_on_are_refused_with_their_reason) {
  struct bad_case {
    const char* call;
    const char* message;
  };
  // Limits in metres depend on the world's scale: at 32 pixels a metre the least side of 0.01 m is
  // 0.32 pixels, so a width of 0.1 is refused. That is why several rows make a world with a scale
  // of their own. At 100 pixels a metre the circle of radius 1 is 0.01 m wide in radius and sits
  // 10000 m out; half its radius squared is 0.00005, which a float loses beside an offset squared
  // of 100000000. The nine-point polygon is convex and is refused for its number of corners alone.
  const bad_case cases[] = {
      {"b:add_box(math.huge, 1)",
       "[Body.add_box] width out of range: inf, expected at least 0.01 m and at most 1000000 "
       "pixels"},
      {"b:add_box(0.1, 10)",
       "[Body.add_box] width out of range: 0.1, expected at least 0.01 m and at most 1000000 "
       "pixels"},
      {"b:add_box(10, 10, {x = 1e7})",
       "[Body.add_box] x out of range: 10000000, expected a finite number within ±1000000"},
      {"b:add_box(10, 10, {density = -1})",
       "[Body.add_box] density out of range: -1, expected a number from 0 to 1000000000"},
      {"b:add_box(10, 10, {friction = 0/0})",
       "[Body.add_box] friction out of range: -nan, expected a number from 0 to 1000000000"},
      {"b:add_box(10, 10, {category = 65536})",
       "[Body.add_box] category out of range: 65536, expected a whole number from 0 to 65535"},
      {"b:add_box(10, 10, {mask = 1.5})",
       "[Body.add_box] mask out of range: 1.5, expected a whole number from 0 to 65535"},
      {"b:add_box(10, 10, 7)", "[Body.add_box] expected a table of options, got number"},
      // Box2D's sums of masses and inertias in floats: one that overflows, and a small shape so
      // far out that the inertia about the centre of mass cancels to 0.
      {"w = engine:new_world(0, 0, 0.01) b = w:add_body(engine:spawn()) "
       "b:add_box(1e6, 1e6, {density = 1e9, x = 1e6})",
       "[Body.add_box] the body would be too heavy: mass and inertia must stay below 1e+30"},
      {"w = engine:new_world(0, 0, 100) b = w:add_body(engine:spawn()) "
       "b:add_circle(1, {x = 1e6})",
       "[Body.add_circle] the shape lies too far from the body's centre for its size: Box2D "
       "could not turn the body"},
      // Box2D's float arithmetic on shapes whose corners are fine in doubles: a long, thin, turned
      // box whose area cancels to nothing as Box2D weighs it, and two close corners beside far
      // ones, whose turn Box2D's hull cannot tell from a line (it loops until it asserts).
      {"w = engine:new_world(0, 0, 0.01) b = w:add_body(engine:spawn()) "
       "b:add_box(500000, 0.001, {angle = 30})",
       "[Body.add_box] the shape is too thin for its size: Box2D could not weigh it"},
      {"w = engine:new_world(0, 0, 0.5) b = w:add_body(engine:spawn()) "
       "b:add_polygon({0, 0, -131073.031, 0, -131272, -131075.031, 0, -0.001953125})",
       "[Body.add_polygon] the points make no convex polygon: expected 3 to 8 corners, none "
       "repeated, no three in a line"},
      {"b:add_circle(0)",
       "[Body.add_circle] radius out of range: 0, expected at least 0.01 m and at most 1000000 "
       "pixels"},
      {"b:add_polygon({0, 0, 10, 0})",
       "[Body.add_polygon] the points make no convex polygon: expected 3 to 8 corners, none "
       "repeated, no three in a line"},
      {"b:add_polygon({0, 0, 10, 0, 20, 0})",
       "[Body.add_polygon] the points make no convex polygon: expected 3 to 8 corners, none "
       "repeated, no three in a line"},
      // Crossing itself: a bow tie, and a five-pointed star whose turns all go one way.
      {"b:add_polygon({0, 0, 10, 0, 0, 10, 10, 10})",
       "[Body.add_polygon] the points make no convex polygon: expected 3 to 8 corners, none "
       "repeated, no three in a line"},
      {"b:add_polygon({0, -10, 6, 8, -9, -3, 9, -3, -6, 8})",
       "[Body.add_polygon] the points make no convex polygon: expected 3 to 8 corners, none "
       "repeated, no three in a line"},
      {"b:add_polygon({0, 0, 10, 0, 10, 10, 5, 5, 0, 10})",
       "[Body.add_polygon] the points make no convex polygon: expected 3 to 8 corners, none "
       "repeated, no three in a line"},
      {"local p = {} for i = 0, 8 do p[#p + 1] = 10 * math.cos(i * 0.698) "
       "p[#p + 1] = 10 * math.sin(i * 0.698) end b:add_polygon(p)",
       "[Body.add_polygon] the points make no convex polygon: expected 3 to 8 corners, none "
       "repeated, no three in a line"},
      {"b:add_polygon({0, 0, 10, 0, 10})",
       "[Body.add_polygon] the points come as x, y pairs: got 5 numbers"},
      {"b:add_polygon(5)", "[Body.add_polygon] expected a list of x, y numbers, got number"},
      {"b:add_chain({0, 0, 0, 0})",
       "[Body.add_chain] segment 1 of the chain is too short: its points must be over 0.005 m "
       "apart"},
      {"b:add_chain({0, 0})", "[Body.add_chain] a chain needs 2 to 65536 points, got 1"},
      {"b:add_chain({0, 0, 10, 0}, true)",
       "[Body.add_chain] a loop needs 3 to 65536 points, got 2"},
      {"b:add_chain({0, 0, 1/0, 0})",
       "[Body.add_chain] x out of range: inf, expected a finite number within ±1000000"},
      {"w:revolute_joint(b, b, 0, 0)", "[World.revolute_joint] a joint needs two different bodies"},
      {"w:weld_joint(b, engine:new_world():add_body(engine:spawn()), 0, 0)",
       "[World.weld_joint] the bodies belong to another world"},
      {"w:prismatic_joint(b, g, 0, 0, 0, 0)", "[World.prismatic_joint] the axis has no direction"},
      {"w:revolute_joint(b, g, 0, 0):set_limits(10, -10)",
       "[Joint.set_limits] the lower limit 10 is above the upper limit -10"},
      {"w:weld_joint(b, g, 0, 0):set_motor(1, 1)", "[Joint.set_motor] this kind of joint has none"},
      {"w:mouse_joint(b, 0, 0, -5)",
       "[World.mouse_joint] max force out of range: -5, expected a number from 0 to 1000000000"},
      {"b:apply_force(1/0, 0)",
       "[Body.apply_force] force out of range: inf, expected a finite number within ±1000000000"},
      {"b:apply_impulse(0, 2e9)",
       "[Body.apply_impulse] impulse out of range: 2000000000, expected a finite number within "
       "±1000000000"},
      {"b:set_velocity(0/0, 0)",
       "[Body.set_velocity] velocity out of range: -nan, expected a finite number within "
       "±1000000000"},
      {"b:set_position(0, -1e300)",
       "[Body.set_position] y out of range: -1e+300, expected a finite number within ±1000000"},
      {"b:set_angle(1/0)",
       "[Body.set_angle] angle out of range: inf, expected a finite number within ±1000000000"},
      {"b:set_damping(-1, 0)",
       "[Body.set_damping] linear damping out of range: -1, expected a number from 0 to "
       "1000000000"},
      {"b:set_kind(3)",
       "[Body.set_kind] body type out of range: 3, expected BodyType.static, kinematic or "
       "dynamic"},
      {"w:add_body(engine:spawn(), -1)",
       "[World.add_body] body type out of range: -1, expected BodyType.static, kinematic or "
       "dynamic"},
      {"w:add_body(e)", "[World.add_body] the entity has a body already"},
      {"local x = engine:spawn() engine:destroy(x) w:add_body(x)",
       "[World.add_body] the entity has been destroyed"},
      {"w:add_body(Point.new(1, 2))", "World.add_body: expected an Entity, got Point"},
      {"w:set_gravity(0, 1/0)",
       "[World.set_gravity] gravity out of range: inf, expected a finite number within "
       "±1000000000"},
      {"engine:new_world(0, 0, 0)",
       "[Engine.new_world] scale out of range: 0, expected pixels per metre from 0.01 to 10000"},
      {"w:ray_cast(0, 0, 0/0, 0)",
       "[World.ray_cast] x2 out of range: -nan, expected a finite number within ±1000000"},
      {"w:query(1e7, 0, 1, 1)",
       "[World.query] left out of range: 10000000, expected a finite number within ±1000000"},
      {"w:step(-1)", "[World.step] step count out of range: -1, expected 0 to 3600"},
      {"b:destroy() b:position()", "[Body.position] the body has been destroyed"},
      {"local j = w:weld_joint(b, g, 0, 0) b:destroy() j:set_target(1, 1)",
       "[Joint.set_target] the joint has been destroyed"},
      {"w:destroy() w:add_body(engine:spawn())", "[World.add_body] the world has been destroyed"},
      {"b:add_box(20, 20) g:add_box(20, 20) w:on_contact(function() w:step() end) w:step()",
       "[World.step] not from a contact callback"},
  };
  std::string script;
  std::string expected;
  // A fresh world is needed because rows destroy bodies or the world, or replace w and b. The
  // bodies start without shapes and at the same place, so the row that adds a box to both has them
  // touching in the first step, which calls the contact callback that tries to step again.
  for (const auto& [call, message] : cases) {
    // Each on a world of its own, as the prelude makes it.
    script += std::string("w = engine:new_world(0, 320) g = w:add_body(engine:spawn(), "
                          "BodyType.static) e = engine:spawn() b = w:add_body(e) "
                          "try(function() ") +
              call + " end)\n";
    // try prints one line whether the call fails or not, so the output stays in step with the
    // rows; a call that is wrongly accepted shows as ok in place of its message.
    expected += std::string(message) + "\n";
  }
  // The entity of the row that destroys one, gone with the interpreter.
  EXPECT_EQ(run(script), expected + "entity::~entity(), id: TODO\n");
}

// Several coordinates are below about 1.2e-38, the smallest normal float, and so lie in the range
// where floats lose precision. What is tested is that the twenty steps come to an end: the printed
// count shows that no assertion stopped the process on the way.
TEST(physics_api, shapes_that_meet_within_a_hair_of_0_step_as_if_they_met_exactly) {
  // Box2D's time of impact asserted on a triangle whose corner met a chain's end within 1e-19 m
  // of the origin, where floats are that fine (found by fuzzing).
  EXPECT_EQ(run(R"(
w = engine:new_world(0, 500, 50)
local ground = w:add_body(engine:spawn(), BodyType.static)
ground:add_chain({-100, -100, 100, 1600.25, 6.269302830705943e-39, 2.0003662109375,
  -2.7755585541796264e-17, 2.2963077934890777e-41})
local tri = w:add_body(engine:spawn())
tri:add_polygon({5.000068187713623, -1.0842025602264166e-19, 9.4039548065783e-37,
  2.0000152587890625, -2.710505431213761e-19, 1.1658803223182478e-42})
w:step(20)
print(w:steps())
)"),
            "20\n");
}

// The counterpart of the refused values. The two squares list the same corners in opposite
// directions, so either winding has to be accepted, and three points are enough for a closed
// chain. A mask of 0 and a negative group are valid filter values. Methods are passed to try as
// plain functions, with b given as the first argument.
TEST(physics_api, shapes_that_fit_are_made) {
  EXPECT_EQ(run(R"(
try(b.add_polygon, b, {0, 0, 10, 0, 10, 10, 0, 10})
try(b.add_polygon, b, {0, 0, 0, 10, 10, 10, 10, 0})
try(b.add_chain, b, {0, 0, 10, 0, 10, 10}, true)
try(b.add_circle, b, 5, {x = 3, sensor = true, tag = "eye", category = 2, mask = 0})
try(b.add_box, b, 4, 4, {angle = 45, one_way = true, group = -3})
)"),
            "ok\nok\nok\nok\nok\n");
}

// The box has 380 pixels to fall at 320 pixels a second squared. With steps of a sixtieth of a
// second, the speed being updated before the position, n steps cover 320 / 3600 * n * (n + 1) / 2
// pixels: 372 after 91 steps and 380.3 after 92, hence the contact at step 92.
TEST(physics_api, a_box_falls_onto_the_ground_and_rests_on_it) {
  // The sensor reaches from 10 to 14 below the centre, under the box's lower side. The normal (0,
  // -1) points up, from the ground towards the box. At rest the centre is at 389.52, so the lower
  // side is at 399.52, 0.48 pixels or 0.015 m from the ground's top at 400, and the entity's
  // corner at 379.52 is rounded to 380.
  EXPECT_EQ(run(R"(
w:on_contact(function(phase, a, c, ta, tb, nx, ny)
  print(phase, a == g, c == b, ta, tb, nx, ny, w:steps())
end)
b:add_box(10, 4, {sensor = true, tag = "foot", y = 12})
w:step(120)
local x, y = b:position()
print(x, y, e.x, e.y)
)"),
            // The sensor below the box begins with no normal, a step after the box lands (Box2D
            // finds sensors' overlaps from the step before); the box rests a skin's width into
            // the ground, its corner shown at a whole pixel.
            "begin\ttrue\ttrue\tnil\tnil\t0.0\t-1.0\t92\n"
            "begin\ttrue\ttrue\tnil\tfoot\t0.0\t0.0\t93\n"
            "110.0\t389.52014160156\t100\t380\n");
}

// Handles must stay usable after a callback destroys what they stand for. In the first part both
// touching bodies go, one through its entity and one directly, which leaves only the ground in the
// world. In the second part the world itself goes during step(2), with a step perhaps still to
// run, and the call has to return normally.
TEST(physics_api, a_contact_callback_may_destroy_either_body_or_the_world) {
  // The other body is kinematic, so it stays at y 370 without support while the box falls onto it.
  // The second box is set at y 395 and covers 385 to 405, already into the ground, so its contact
  // begins without a fall. Clearing the variable before collecting lets the destroyed entity be
  // freed there, which puts its destructor line just before the final print.
  EXPECT_EQ(run(R"(
other = engine:spawn()
other.x = 100
other.y = 370
local o = w:add_body(other, BodyType.kinematic)
o:add_box(20, 20)
w:on_contact(function(phase, a, c)
  print(phase, a == o or c == o, a == b or c == b)
  if phase == "begin" then
    engine:destroy(other)
    b:destroy()
    print(o:is_destroyed(), b:is_destroyed(), o:entity(), w:body_count())
  end
end)
w:step(120)
w:on_contact(function() w:destroy() end)
local again = w:add_body(engine:spawn())
again:add_box(20, 20)
again:set_position(320, 395)
w:step(2)
other = nil
collectgarbage()
print(w:is_destroyed(), again:is_destroyed(), g:is_destroyed())
)"),
            // The ends come after the callback that caused them.
            "begin\ttrue\ttrue\n"
            "true\ttrue\tnil\t1\n"
            "end\ttrue\ttrue\n"
            "entity::~entity(), id: TODO\n"
            "true\ttrue\ttrue\n");
}

// Destruction passes from the entity to its body and on to the joint holding that body, while the
// ground remains as the one body counted. The handle b outlives them: asking it for its mass
// raises an error that pcall catches, even after the entity's memory has been collected.
TEST(physics_api, destroying_an_entity_destroys_its_body_and_joints) {
  EXPECT_EQ(run(R"(
local j = w:revolute_joint(b, g, 110, 10)
engine:destroy(e)
print(b:is_destroyed(), j:is_destroyed(), b:entity(), w:body_count())
e = nil
collectgarbage()
print(pcall(b.mass, b))
)"),
            "true\ttrue\tnil\t1\n"
            "entity::~entity(), id: TODO\n"
            "false\t[Body.mass] the body has been destroyed\n");
}

// The script never calls step, so the movement comes from engine:run alone. The callback waits for
// steps instead of counting frames, as the two need not go at the same rate. After 60 steps the
// box has fallen about 163 pixels, well past y 100. It then moves some 5.3 pixels a step, so an
// entity one step behind is within the allowed 8; the 10 added turns its corner into a centre.
TEST(physics_api, bodies_step_with_the_engine_and_move_their_entities) {
  EXPECT_EQ(run(R"(
engine:spawn():on_update(function()
  if w:steps() >= 60 then quit() end
end)
engine:run()
local _, y = b:position()
-- A second of falling, shown a step behind at most.
print(w:steps() >= 60, y > 100, math.abs(e.y + 10 - y) < 8)
)"),
            "true\ttrue\ttrue\n");
}

// No step is taken after set_position, so rays and areas must see the new place at once. The box
// then covers 290 to 310 in height and 100 to 120 across: the ray from above enters it at 290,
// with a normal pointing back up, and the list of hits gives it before the ground at 400. A ray of
// no length finds nothing instead of failing, and x 90 is just left of the box.
TEST(physics_api, rays_and_areas_find_the_bodies_there) {
  EXPECT_EQ(run(R"(
b:set_position(110, 300)
local hit = w:ray_cast(110, 0, 110, 500)
print(hit.body == b, hit.y, hit.normal_x, hit.normal_y)
local all = w:ray_cast_all(110, 0, 110, 500)
print(#all, all[1].body == b, all[2].body == g, all[2].y)
print(w:ray_cast(0, 0, 0, 0), w:ray_cast(0, 0, 50, 0))
local found = w:query(100, 290, 20, 20)
print(#found, found[1] == b, #w:query(0, 0, 640, 480), #w:at_point(110, 305), #w:at_point(90, 305))
)"),
            "true\t290.0\t0.0\t-1.0\n"
            "2\ttrue\ttrue\t400.0\n"
            "nil\tnil\n"
            "1\ttrue\t2\t1\t0\n");
}

// Thrown up at 400 pixels a second from y 350, the box is near y 191 after 30 steps, so it has
// passed the shelf, whose top is at 300. It turns near y 100 and comes back to the shelf at about
// step 140 of the 150 in all. That leaves around ten steps to settle, so a shorter run or a faster
// throw would measure it in flight.
TEST(physics_api, a_one_way_platform_lets_a_body_up_through_and_holds_it_from_above) {
  EXPECT_EQ(run(R"(
local shelf = engine:spawn()
shelf:set_rect(200, 10)
shelf.y = 300
w:add_body(shelf, BodyType.static):add_box(200, 10, {one_way = true})
b:set_position(110, 350)
b:set_velocity(0, -400)
w:step(30)
local _, up = b:position()
w:step(120)
local _, down = b:position()
print(up < 290, down)
)"),
            // On the shelf's top at 300, less Box2D's skin.
            "true\t289.5231628418\n");
}

// The anchors are points in the world, 100 pixels apart, and the ground's anchor at (200, 0) lies
// far from the ground itself. After two seconds of gravity the distance must still round to 100.
// The joint is destroyed before the mouse joint is made, as it would otherwise hold the box back
// from x 300. A second destroy does nothing, whereas set_motor on a destroyed joint raises an
// error.
TEST(physics_api, joints_hold_their_bodies) {
  EXPECT_EQ(run(R"(
b:set_position(200, 100)
local j = w:distance_joint(b, g, 200, 100, 200, 0)
w:step(120)
local x, y = b:position()
print(math.floor(math.sqrt((x - 200) ^ 2 + y ^ 2) + 0.5))
j:destroy()
j:destroy()
print(j:is_destroyed(), pcall(j.set_motor, j, 0, 0))
local m = w:mouse_joint(b, x, y, 10000)
m:set_target(300, y)
w:step(120)
print(math.floor(b:position() + 0.5))
)"),
            "100\n"
            "true\tfalse\t[Joint.set_motor] the joint has been destroyed\n"
            "300\n");
}
} // namespace

namespace {
// The low pause and high step multiplier keep the collector busy, so that one of up to 2000 tries
// has a finalizer run within new_world. The inside flag makes finalizers that run at another
// moment do nothing, and released lets only one release the engine. The world made by that call
// must still answer for its gravity, while the next use of the engine is refused. If no finalizer
// ever hits the moment, the output differs and the test fails.
TEST(physics_api, an_engine_released_by_a_finalizer_inside_new_world_lasts_until_it_returns) {
  // The world's object is allocated last, which may run the collector and its finalizers.
  EXPECT_EQ(run(R"(
collectgarbage("incremental", 10, 1000)
local inside, released = false, false
for _ = 1, 2000 do
  setmetatable({}, {__gc = function()
    if inside and not released then
      released = true
      debug.getmetatable(engine).__gc(engine)
    end
  end})
  inside = true
  local ok, made = pcall(engine.new_world, engine, "1", 2)
  inside = false
  if released then
    print(ok, ok and made:gravity())
    break
  end
end
print(released, select(2, pcall(engine.spawn, engine)))
)"),
            "true\t1.0\n"
            "true\tEngine.spawn: the Engine has been released by __gc\n");
}
} // namespace

namespace {
// The run ends by counting frames, because a paused world's step count never moves and waiting for
// it would not end. After 30 frames the box is still at its starting centre, (110, 10). Pausing
// only stops the steps that frames take: step(2) called by the script still advances the world.
TEST(physics_api, a_paused_world_keeps_still_while_frames_run_and_steps_by_hand) {
  EXPECT_EQ(run(R"(
w:set_paused(true)
local frames = 0
engine:spawn():on_update(function()
  frames = frames + 1
  if frames == 30 then quit() end
end)
engine:run()
print(w:is_paused(), w:steps(), b:position())
w:step(2)
print(w:steps())
)"),
            "true\t0\t110.0\t10.0\n"
            "2\n");
}
} // namespace
