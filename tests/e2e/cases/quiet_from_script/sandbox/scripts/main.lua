-- set_quiet(true) leaves the engine's lines out from then on, set_quiet(false) brings them back.
local engine = EngineFactory.new():set_title("quiet"):set_width(64):set_height(32):create()
local a = engine:spawn()
a.pixmap = "images/corners.avif"
set_quiet(true)
do
  local b = engine:spawn()
  b.pixmap = "images/corners.avif"
  engine:destroy(b)
end
collectgarbage()
print("quiet", is_quiet())
set_quiet(false)
do
  local c = engine:spawn()
  c.pixmap = "images/corners.avif"
  engine:destroy(c)
end
collectgarbage()
print("quiet", is_quiet())
