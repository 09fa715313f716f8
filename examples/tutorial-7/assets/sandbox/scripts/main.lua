-- Star catcher, step 7: a level larger than the window, in pixel art.
local engine = EngineFactory.new():set_title("Star catcher: the level"):set_width(640)
  :set_height(360):set_resizable(true):create()
engine:set_logical_size(320, 180) -- drawn at 320 x 180, scaled to any window
engine:set_integer_scale(true) -- by whole numbers: every pixel stays a sharp square
local LEVEL_WIDTH = 1600
local HUD = 10 -- the layer the camera leaves alone
local camera = engine:camera()
camera:set_fixed(HUD, true)

local sky = engine:spawn()
sky:set_rect(LEVEL_WIDTH, 180)
sky.red, sky.green, sky.blue = 30, 40, 90
sky.layer = -1

-- The ground and the ledges, each x, y, width, height in level pixels.
local blocks = {
  { 0, 160, 500, 20 }, { 560, 160, 400, 20 }, { 1020, 160, 580, 20 },
  { 180, 120, 60, 8 }, { 330, 95, 60, 8 }, { 700, 115, 80, 8 }, { 1150, 110, 70, 8 },
}
for _, b in ipairs(blocks) do
  local block = engine:spawn()
  block:set_rect(b[3], b[4])
  block.x, block.y = b[1], b[2]
  block.red, block.green, block.blue = 90, 160, 70
end

local stars = {}
for _, at in ipairs({ { 200, 90 }, { 350, 65 }, { 730, 85 }, { 1170, 80 }, { 1500, 130 } }) do
  local star = engine:spawn()
  star.pixmap = "images/star.avif"
  star.scale = 0.5
  star.x, star.y = at[1], at[2]
  stars[#stars + 1] = star
end

local hero = engine:spawn()
hero:set_rect(10, 14)
hero.red, hero.green, hero.blue = 250, 220, 60

local bar = engine:spawn()
bar:set_rect(320, 14)
bar.red, bar.green, bar.blue = 0, 0, 0
bar.layer = HUD
local shown = engine:spawn()
shown.font_size = 10
shown.x, shown.y, shown.layer = 4, 1, HUD
local caught = 0
shown.text = "stars: 0/" .. #stars

-- Whether the hero's box at (x, y) overlaps a block.
local function blocked(x, y)
  for _, b in ipairs(blocks) do
    if x < b[1] + b[3] and x + 10 > b[1] and y < b[2] + b[4] and y + 14 > b[2] then
      return true
    end
  end
  return false
end

local x, y, vy = 20, 146, 0 -- the hero's own position and fall speed, floats
local GRAVITY, JUMP, RUN = 600, 260, 120
hero:on_update(function(self)
  local dt = math.min(engine:delta(), 1 / 30)
  local dx = 0
  if engine:is_keydown(Key.d) then dx = RUN * dt end
  if engine:is_keydown(Key.a) then dx = -RUN * dt end
  if not blocked(x + dx, y) then x = math.max(0, math.min(LEVEL_WIDTH - 10, x + dx)) end
  local on_ground = blocked(x, y + 1)
  if on_ground and engine:is_keypressed(Key.space) then vy = -JUMP end
  vy = vy + GRAVITY * dt
  if blocked(x, y + vy * dt) then
    vy = 0 -- landed, or hit a ledge from below
  else
    y = y + vy * dt
  end
  if y > 200 then x, y, vy = 20, 146, 0 end -- fell into a gap: back to the start
  self.x, self.y = math.floor(x), math.floor(y)

  -- The camera follows the hero, but never shows past the level's ends.
  camera.x = math.max(160, math.min(LEVEL_WIDTH - 160, self.x + 5))
  camera.y = 90

  for i = #stars, 1, -1 do
    local star = stars[i]
    if math.abs(star.x + 16 - (x + 5)) < 14 and math.abs(star.y + 16 - (y + 7)) < 14 then
      engine:destroy(star)
      table.remove(stars, i)
      caught = caught + 1
      shown.text = string.format("stars: %d/%d", caught, caught + #stars)
      print("caught a star")
    end
  end
end)

engine:run()
