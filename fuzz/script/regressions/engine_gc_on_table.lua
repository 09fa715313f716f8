-- The engine's __gc called by hand on a table and on a point.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
print(pcall(getmetatable(engine).__gc, {}))
print(pcall(getmetatable(engine).__gc, Point.new(1, 2)))
