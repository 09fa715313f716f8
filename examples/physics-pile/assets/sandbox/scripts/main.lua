-- A pile of boxes and balls (beyond the core API): Box2D bodies fall down a funnel onto a floor
-- and come to rest. The engine moves every entity with its body; the script only builds the
-- scene. Space drops another round; the same steps run at any frame rate, so the pile lands the
-- same way every time.
local WIDTH, HEIGHT = 320, 240
local engine = EngineFactory.new():set_title("physics pile"):set_width(WIDTH)
  :set_height(HEIGHT):create()
-- Gravity 400 pixels/s² down; 20 pixels make a metre, so a 12-pixel box is 0.6 m across.
local world = engine:new_world(0, 400, 20)

-- Static walls: the floor, two sides and a funnel of two slanted boards.
local function wall(x, y, width, height, angle)
  local e = engine:spawn()
  e:set_rect(width, height)
  e.red, e.green, e.blue = 90, 90, 110
  e.x, e.y, e.angle = x, y, angle or 0
  world:add_body(e, BodyType.static):add_box(width, height, { friction = 0.6 })
end
wall(0, HEIGHT - 10, WIDTH, 10)
wall(0, 0, 6, HEIGHT)
wall(WIDTH - 6, 0, 6, HEIGHT)
wall(30, 100, 100, 6, 20)
wall(190, 100, 100, 6, -20)

local bodies = {}
local function drop_round()
  for i = 0, 17 do
    local e = engine:spawn()
    local ball = i % 3 == 0
    local size = ball and 10 or 12
    e:set_rect(size, size)
    if ball then
      e.red, e.green, e.blue = 240, 200, 60
    else
      e.red, e.green, e.blue = 60 + 10 * (i % 6), 140, 230
    end
    e.x, e.y = 30 + (i * 37) % 250, 10 - 14 * (i // 6)
    local body = world:add_body(e)
    if ball then
      body:add_circle(size / 2, { density = 1, friction = 0.3, restitution = 0.4 })
      body:set_damping(0, 4) -- nothing else stops a ball rolling on a flat floor
    else
      body:add_box(size, size, { density = 1, friction = 0.5, restitution = 0.1 })
    end
    bodies[#bodies + 1] = body
  end
end
drop_round()

-- Once every body sleeps, say where the pile lies: the same numbers on every run.
local reported = false
engine:spawn():on_update(function()
  if engine:is_keypressed(Key.space) then
    drop_round()
    reported = false
  end
  if reported then return end
  for _, body in ipairs(bodies) do
    if body:is_awake() then return end
  end
  reported = true
  local top, inside = HEIGHT, 0
  for _, body in ipairs(bodies) do
    local x, y = body:position()
    if x > 0 and x < WIDTH and y < HEIGHT - 10 then inside = inside + 1 end
    top = math.min(top, y)
  end
  print(string.format("at rest: %d bodies, %d inside the walls, the top one at y %.0f", #bodies,
    inside, top))
end)

engine:run()
