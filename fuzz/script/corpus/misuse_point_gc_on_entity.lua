-- A point's __gc called by hand on an entity, an engine and a factory.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local mt = getmetatable(Point.new(1, 2))
print(pcall(mt.__gc, engine:spawn()))
print(pcall(mt.__gc, engine))
print(pcall(mt.__gc, EngineFactory.new()))
