-- Star catcher, step 3: flying with the keys.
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

engine:run()
