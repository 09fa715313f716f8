-- Texts that drop in, fade and float away, with no update callback of their own: tweens ease a
-- value to a target over a time, rates change one every second, and a lifetime ends the entity.
local engine = EngineFactory.new():set_title("fading text"):set_width(320):set_height(240):create()

-- The title drops in with a bounce and fades in; then it stays.
local title = engine:spawn()
title.font_size = 40
title.text = "LEVEL 1"
title.x, title.y = (320 - title.width) // 2, -60
title.alpha = 0
title:tween(Property.y, 40, 1.2, Ease.out_bounce)
title:tween(Property.alpha, 255, 0.6)

-- A block that fades in and turns gold, under the title.
local block = engine:spawn()
block.font_size = 48
block.text = "\u{2588}" -- a full block, one solid glyph
block.x, block.y = (320 - block.width) // 2, 120
block.alpha = 0
block:tween(Property.alpha, 255, 1.5, Ease.in_out_sine)
block:tween(Property.blue, 60, 1.5)

-- Every half second a score pops up at one of four spots, rises and fades out; its lifetime
-- destroys it once it is gone.
local spots = { 60, 120, 200, 260 }
local next_pop, popped = 0, 0
engine:spawn():on_update(function()
  if engine:elapsed() < next_pop then return end
  next_pop = next_pop + 0.5
  popped = popped + 1
  local pop = engine:spawn()
  pop.font_size = 16
  pop.text = "+" .. 100 * popped
  pop.x, pop.y = spots[popped % #spots + 1], 200
  pop.green = 220
  pop:set_velocity(0, -40) -- 40 pixels a second upwards
  pop:set_rate(Property.alpha, -255) -- gone in a second
  pop:set_lifetime(1)
end)

engine:run()
