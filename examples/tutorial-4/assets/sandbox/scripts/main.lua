-- Star catcher, step 4: a falling star to catch.
local WIDTH, HEIGHT = 640, 480
local engine = EngineFactory.new():set_title("Star catcher"):set_width(WIDTH):set_height(HEIGHT):create()

local sky = engine:spawn()
sky.pixmap = "images/sky.avif"

local ship = engine:spawn()
ship.pixmap = "images/ship.avif"
ship.x = (WIDTH - ship.width) // 2
ship.y = HEIGHT - 80

ship:on_update(function(self)
  if engine:is_keydown(KeyEvent.a) then self.x = self.x - 5 end
  if engine:is_keydown(KeyEvent.d) then self.x = self.x + 5 end
  self.x = math.max(0, math.min(WIDTH - self.width, self.x))
end)

local function near(e, size, distance)
  return math.abs(e.x + size / 2 - (ship.x + 24)) < distance
     and math.abs(e.y + size / 2 - (ship.y + 24)) < distance
end

local score = 0
local star = engine:spawn()
star.pixmap = "images/star.avif"
star.x = math.random(0, WIDTH - star.width)

star:on_update(function(self)
  self.y = self.y + 3
  self.angle = self.angle + 4
  local caught = near(self, 64, 40)
  if caught then
    score = score + 1
    print("score: " .. score)
    self:play("sounds/chime.ogg")
  end
  if caught or self.y > HEIGHT then
    self.x, self.y = math.random(0, WIDTH - self.width), -self.height
  end
end)

engine:run()
