-- Star catcher, step 3: flying with the keys.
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

engine:run()
