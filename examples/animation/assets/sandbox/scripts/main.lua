-- Animation from a sheet: one image holds four frames side by side; set_source shows one at a
-- time, and scale draws the small frames large.
local engine = EngineFactory.new():set_title("animation"):set_width(320):set_height(240):create()

local FRAME, COUNT, HOLD = 32, 4, 30 -- frame size in pixels, frames in the sheet, frames each shows

local walker = engine:spawn()
walker.pixmap = "images/sheet.avif" -- 128 x 32: four 32 x 32 frames
walker:set_source(0, 0, FRAME, FRAME) -- width and height are now the frame's, 32 x 32
walker.scale = 4 -- 128 x 128 on screen, about the frame's centre
walker.x, walker.y = (320 - walker.width) // 2, (240 - walker.height) // 2

local ticks = 0
walker:on_update(function(self)
  ticks = ticks + 1
  local frame = ticks // HOLD % COUNT
  self:set_source(frame * FRAME, 0, FRAME, FRAME)
end)

engine:run()
