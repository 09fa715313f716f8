-- Started with LUNETTE_QUIET=1: no cache, destructor or frame-rate line, while the game's own
-- print and io.write stay; the script may bring the lines back.
local engine = EngineFactory.new():set_title("quiet"):set_width(64):set_height(32):create()
print("quiet", is_quiet())
do
  local a = engine:spawn()
  a.pixmap = "images/corners.avif"
  engine:destroy(a)
end
collectgarbage()
-- Long enough for a frame-rate line or two.
engine:spawn():on_update(function()
  if engine:elapsed() >= 2.5 then engine:quit() end
end)
engine:run()
io.write("written\n")
set_quiet(false)
engine:spawn().pixmap = "images/corners.avif"
