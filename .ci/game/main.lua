-- A small game for the installed lunette: an entity with an image and a sound moves for five
-- frames of the main loop, then its update callback raises an error that ends the loop.
local engine = EngineFactory.new():set_title("installed"):set_width(160):set_height(120):create()
engine:prefetch({ "sounds/tone.ogg" })
local ship = engine:spawn()
ship.pixmap = "images/corners.avif"
print("image", ship.width, ship.height)
local frames = 0
ship:on_update(function(self)
  frames = frames + 1
  self.x = self.x + 2
  if frames == 2 then
    self:play("sounds/tone.ogg")
  elseif frames == 5 then
    error("five frames", 0)
  end
end)
local ok, message = pcall(engine.run, engine)
print("run", ok, message, frames, ship.x)
