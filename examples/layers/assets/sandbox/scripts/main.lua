-- Draw order: layers put entities in front of others whatever order they were spawned in.
-- Space brings the ship in front of the planet, and takes it back behind.
local engine = EngineFactory.new():set_title("layers"):set_width(320):set_height(240):create()

-- Spawned first, but layer 1 puts it over everything on layer 0.
local planet = engine:spawn()
planet.pixmap = "images/planet.avif"
planet.x, planet.y = 112, 72
planet.layer = 1

-- The ship starts on layer 0, under the planet, drawn twice its size.
local ship = engine:spawn()
ship.pixmap = "images/ship.avif"
ship.x, ship.y = 136, 96
ship.scale = 2

-- Lower layers are drawn first: the backdrop, spawned last, goes under everything. Within one
-- layer, the entity spawned later is drawn over the earlier one.
local sky = engine:spawn()
sky:set_rect(320, 240)
sky.red, sky.green, sky.blue = 20, 24, 60
sky.layer = -1

local was_down = false
ship:on_update(function(self)
  local down = engine:is_keydown(KeyEvent.space)
  if down and not was_down then
    self.layer = self.layer == 2 and 0 or 2 -- in front of the planet, or behind it again
  end
  was_down = down
end)

engine:run()
