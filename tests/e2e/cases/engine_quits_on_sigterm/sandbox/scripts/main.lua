local engine = EngineFactory.new():set_title("sigterm"):set_width(160):set_height(120):create()
local e = engine:spawn()
e.pixmap = "images/corners.avif"
local first = true
e:on_update(function(self)
  if first then print("running") first = false end
  self.angle = self.angle + 1
  sleep(20)
end)
engine:run()
print("returned")
engine:run()
print("returned again")
