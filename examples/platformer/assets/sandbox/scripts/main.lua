-- A platformer's character on Box2D terrain (beyond the core API): A and D walk, space jumps.
-- Whether the character stands on something comes from contacts: one whose normal points up from
-- the other shape to the character is ground under its feet, so it can jump only from there;
-- walls and ceilings are not. The shelf on the right is one-way: jump up through it from below
-- and land on it.
local WIDTH, HEIGHT = 640, 360
local engine = EngineFactory.new():set_title("platformer"):set_width(WIDTH):set_height(HEIGHT)
  :create()
local world = engine:new_world(0, 900, 32)

-- The terrain: a static chain along the floor and up a slope, and the walls. Their entities show
-- nothing, so each body sits at its entity's corner, (0, 0), and the points are the window's.
world:add_body(engine:spawn(), BodyType.static)
  :add_chain({ 0, 300, 200, 300, 320, 260, 640, 260 }, false, { friction = 0.8, tag = "ground" })
world:add_body(engine:spawn(), BodyType.static)
  :add_chain({ 0, 0, 0, 300 }, false, { tag = "wall" })
world:add_body(engine:spawn(), BodyType.static)
  :add_chain({ 640, 260, 640, 0 }, false, { tag = "wall" })
-- What the chain looks like: the floors, drawn as rectangles under it.
local function floor(x, y, width)
  local e = engine:spawn()
  e:set_rect(width, HEIGHT - y)
  e.red, e.green, e.blue = 70, 120, 70
  e.x, e.y = x, y
end
floor(0, 300, 200)
floor(320, 260, 320)
local slope = engine:spawn()
slope:set_rect(130, 8)
slope.red, slope.green, slope.blue = 70, 120, 70
slope.x, slope.y, slope.angle = 196, 276, -18.4

local shelf = engine:spawn()
shelf:set_rect(260, 8)
shelf.red, shelf.green, shelf.blue = 180, 130, 70
shelf.x, shelf.y = 380, 170
world:add_body(shelf, BodyType.static):add_box(260, 8, { one_way = true, tag = "shelf" })

-- The character: a box that never turns.
local hero = engine:spawn()
hero:set_rect(20, 32)
hero.red, hero.green, hero.blue = 230, 90, 80
hero.x, hero.y = 50, 200
local body = world:add_body(hero)
body:set_fixed_rotation(true)
body:add_box(20, 32, { friction = 0 })

-- The contacts under the feet, counted by the tag of the shape they are with (a chain touches
-- with each of its segments apart); the character stands while there is one. It flies once it
-- has stood on nothing for 6 steps (0.1 s): a hop over a seam of the terrain is no landing, and
-- it may still jump for that long after walking off an edge.
local under = {}
local standing, landings, jumps = 0, 0, 0
local flying, left_at = true, 0
world:on_contact(function(phase, a, b, tag_a, tag_b, _, normal_y)
  if a ~= body and b ~= body then return end
  local other = a == body and tag_b or tag_a
  -- The normal points from a to b: up from the other shape when b is the character.
  local up = (b == body and -normal_y) or normal_y
  local was = standing
  if phase == "begin" and up > 0.5 then
    under[other] = (under[other] or 0) + 1
    standing = standing + 1
  elseif phase == "end" and (under[other] or 0) > 0 then
    under[other] = under[other] - 1
    standing = standing - 1
  end
  if was == 0 and standing > 0 and flying then
    flying = false
    landings = landings + 1
    print(string.format("landing %d: on the %s", landings, other))
  elseif was > 0 and standing == 0 then
    left_at = world:steps()
  end
end)

local SPEED, JUMP = 200, 520
hero:on_update(function()
  if standing == 0 and world:steps() - left_at > 6 then flying = true end
  local _, vy = body:velocity()
  local vx = 0
  if engine:is_keydown(Key.a) then vx = vx - SPEED end
  if engine:is_keydown(Key.d) then vx = vx + SPEED end
  body:set_velocity(vx, vy)
  if engine:is_keypressed(Key.space) and not flying then
    -- An impulse: mass times the change of speed.
    body:apply_impulse(0, -body:mass() * (JUMP + vy))
    flying = true
    jumps = jumps + 1
    print(string.format("jump %d", jumps))
  end
end)

engine:run()
