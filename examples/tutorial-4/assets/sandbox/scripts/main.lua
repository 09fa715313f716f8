-- Star catcher, step 4: a falling star to catch.
local WIDTH, HEIGHT = 640, 480
local engine = EngineFactory.new():set_title("Star catcher"):set_width(WIDTH):set_height(HEIGHT):create()

local sky = engine:spawn()
sky.pixmap = "images/sky.avif"

local ship = engine:spawn()
ship.pixmap = "images/ship.avif"
ship.y = HEIGHT - 80

local SPEED = 300 -- pixels a second
local x = (WIDTH - ship.width) / 2 -- the ship's own position, a float
ship.x = x
ship:on_update(function(self)
  local dt = engine:delta() -- the last frame's length in seconds
  if engine:is_keydown(KeyEvent.a) then x = x - SPEED * dt end
  if engine:is_keydown(KeyEvent.d) then x = x + SPEED * dt end
  x = math.max(0, math.min(WIDTH - self.width, x))
  self.x = x
end)

local function near(e, size, distance)
  return math.abs(e.x + size / 2 - (ship.x + 24)) < distance
     and math.abs(e.y + size / 2 - (ship.y + 24)) < distance
end

local score = 0
local shown = engine:spawn() -- a text needs no picture and no font file
shown.text = "score: 0"
shown.x, shown.y = 10, 10

local star = engine:spawn()
star.pixmap = "images/star.avif"
star.x = math.random(0, WIDTH - star.width)
local star_y = 0.0

star:on_update(function(self)
  local dt = engine:delta()
  star_y = star_y + 180 * dt -- 180 pixels a second
  self.y = star_y
  self.angle = self.angle + 240 * dt -- 240 degrees a second
  local caught = near(self, 64, 40)
  if caught then
    score = score + 1
    shown.text = "score: " .. score
    self:play("sounds/chime.ogg")
  end
  if caught or star_y > HEIGHT then
    self.x, star_y = math.random(0, WIDTH - self.width), -self.height
  end
end)

engine:run()
