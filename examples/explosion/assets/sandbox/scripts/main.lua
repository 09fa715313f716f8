-- An explosion of 3000 sparks: one emitter, one burst. The particles live in the engine, with no
-- entity and no Lua value each; they fly out, fall, shrink and fade, and the whole burst is drawn
-- in one call. Another goes off whenever the last spark is gone.
local engine = EngineFactory.new():set_title("explosion"):set_width(320):set_height(240):create()

local sparks = engine:spawn()
sparks.x, sparks.y = 160, 120
sparks:set_emitter {
  max = 3000,
  life = { 0.5, 1.4 },
  speed = { 0, 260 }, -- all around, as spread is 360 degrees when left out
  acceleration = { 0, 200 }, -- they fall
  sizes = { 2, 0.5 },
  colours = { { 255, 240, 120 }, { 255, 140, 20, 200 }, { 160, 30, 0, 0 } },
}

-- A flash at the centre that fades out by itself, each time.
local flash = engine:spawn()
flash:set_rect(24, 24)
flash.x, flash.y = 148, 108
flash.red, flash.green, flash.blue = 255, 250, 220
flash.layer = 1

sparks:on_update(function(self)
  if self:particle_count() == 0 then
    self:burst(3000)
    flash.alpha = 255
    flash:tween(Property.alpha, 0, 0.4, Ease.out_quad)
  end
end)

engine:run()
