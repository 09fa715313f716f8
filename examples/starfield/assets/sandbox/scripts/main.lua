-- A starfield of 2000 native movers: no star has an update callback. Each flies left at its own
-- speed and lives exactly as long as it takes to leave the window; one callback spawns the stars
-- that come in from the right, about as many a frame as leave.
local engine = EngineFactory.new():set_title("starfield"):set_width(320):set_height(240):create()
local width, height = 320, 240
local speeds = { 20, 45, 90 } -- far, middle and near stars, pixels a second

local function star(x)
  local s = engine:spawn()
  local layer = math.random(#speeds)
  local speed = speeds[layer] * (0.8 + 0.4 * math.random())
  s:set_rect(layer, layer)
  local shade = 90 + 55 * layer
  s.red, s.green, s.blue = shade, shade, math.min(255, shade + 30)
  s.x, s.y = x, math.random(0, height - 1)
  s:set_velocity(-speed, 0)
  s:set_lifetime((x + layer) / speed) -- destroyed once it has left
  return speed
end

-- The stars that leave per second, on average: for each, its speed over the window's width.
local flow = 0
for _ = 1, 2000 do
  flow = flow + star(math.random(0, width - 1)) / width
end

-- A moon that drifts across, slowly: 6 pixels a second moves in whole pixels, never rounded away.
local moon = engine:spawn()
moon:set_rect(40, 40)
moon.red, moon.green, moon.blue = 200, 200, 255
moon.x, moon.y = 240, 100
moon:set_velocity(-6, 0)
moon.layer = 1

local owed = 0
engine:spawn():on_update(function()
  owed = owed + flow * engine:delta()
  while owed >= 1 do
    owed = owed - 1
    star(width)
  end
end)

engine:run()
