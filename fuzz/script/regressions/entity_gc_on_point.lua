-- The entity metatable's __gc called by hand on a point at (0, 0).
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
print(pcall(getmetatable(engine:spawn()).__gc, Point.new(0, 0)))
