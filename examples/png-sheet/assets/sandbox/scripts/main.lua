-- A PNG sprite sheet, as a sprite editor exports one: four 32 x 32 frames in a 2 x 2 grid, on a
-- transparent background. A name ending in .png is read as PNG (beyond the core API); set_source
-- shows one frame at a time, and scale draws it large.
local engine = EngineFactory.new():set_title("png sheet"):set_width(320):set_height(240):create()

local FRAME, COLUMNS, COUNT, HOLD = 32, 2, 4, 30 -- frame size, grid columns, frames, frames each shows

local gem = engine:spawn()
gem.pixmap = "images/gems.png" -- 64 x 64: the grid
gem:set_source(0, 0, FRAME, FRAME)
gem.scale = 4
gem.x, gem.y = (320 - gem.width) // 2, (240 - gem.height) // 2

local ticks = 0
gem:on_update(function(self)
  ticks = ticks + 1
  local frame = ticks // HOLD % COUNT
  self:set_source(frame % COLUMNS * FRAME, frame // COLUMNS * FRAME, FRAME, FRAME)
end)

engine:run()
