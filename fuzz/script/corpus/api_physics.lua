-- The physics members beyond the core API: every member with values Box2D asserts on (NaN,
-- infinities, huge and tiny sizes, degenerate polygons and chains, joints of a body with
-- itself), contact callbacks that destroy both bodies and the world mid-delivery, entities
-- destroyed under their bodies, and wrong receivers.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep World Body Joint BodyType
local engine = EngineFactory.new():set_title("fuzz"):set_width(64):set_height(48):create()
local bad = { 0, -1, 1e-9, 1e7, -1e300, 0 / 0, math.huge, -math.huge, "7", "x", {}, true }
local world = engine:new_world(0, 600)
local floor = world:add_body(engine:spawn(), BodyType.static)
print(pcall(floor.add_box, floor, 64, 4))
local bodies = {}
for i = 1, 12 do
  local e = engine:spawn()
  e:set_rect(4, 4)
  e.x, e.y = 5 * i, -8 * i
  local b = world:add_body(e, i % 3)
  for _, v in ipairs(bad) do
    print(pcall(b.add_box, b, v, 4, { density = v, friction = v, x = v }))
    print(pcall(b.add_circle, b, v))
    print(pcall(b.set_position, b, v, v))
    print(pcall(b.set_velocity, b, v, 0))
    print(pcall(b.apply_force, b, v, v, v, v))
    print(pcall(b.apply_impulse, b, 0, v))
    print(pcall(b.apply_torque, b, v))
    print(pcall(b.set_angle, b, v))
    print(pcall(b.set_damping, b, v, v))
    print(pcall(b.set_gravity_scale, b, v))
    print(pcall(b.set_kind, b, v))
  end
  print(pcall(b.add_box, b, 4, 4, { restitution = 0.5, tag = "box" .. i }))
  b:set_kind(BodyType.dynamic)
  b:set_position(5 * i, -8 * i)
  bodies[i] = b
end
for _, points in ipairs({ {}, { 0, 0 }, { 0, 0, 1, 1, 2, 2 }, { 0, 0, 10, 0, 0, 10, 10, 10 },
  { 0, 0, 0, 0, 0, 0 }, { 0, -10, 6, 8, -9, -3, 9, -3, -6, 8 }, { 0, 0, 10, 0, 10, 10, 0, 10 },
  { 1, 2, 3 }, { 0, 0, 0 / 0, 0, 1, 1 } }) do
  print(pcall(floor.add_polygon, floor, points))
  print(pcall(floor.add_chain, floor, points, false))
  print(pcall(floor.add_chain, floor, points, true))
end
print(pcall(world.revolute_joint, world, bodies[1], bodies[1], 0, 0))
print(pcall(world.prismatic_joint, world, bodies[1], bodies[2], 0, 0, 0, 0))
local j = world:distance_joint(bodies[2], bodies[3], 0, 0, 0, 0)
local m = world:mouse_joint(bodies[4], 0, 0, 1000)
print(pcall(m.set_target, m, 0 / 0, 0), pcall(j.set_limits, j, 1, 0), pcall(j.set_motor, j, 1, 1))
world:on_contact(function(phase, a, b)
  if phase == "begin" then
    a:destroy()
    local e = b:entity()
    if e then engine:destroy(e) end
    print(pcall(world.step, world))
  end
end)
print(pcall(world.step, world, 120))
print(world:body_count(), j:is_destroyed(), m:is_destroyed())
world:on_contact(function() world:destroy() end)
local again = world:add_body(engine:spawn())
again:add_box(60, 60)
world:step(5)
print(world:is_destroyed(), pcall(again.position, again), pcall(world.step, world))
print(pcall(Body.position, world), pcall(World.step, floor), pcall(Joint.destroy, engine))
engine:spawn():on_update(function() engine:quit() end)
engine:run()
