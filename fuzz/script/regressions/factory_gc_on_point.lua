-- A factory's __gc called by hand on a point destroys the point as a factory.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
print(pcall(getmetatable(EngineFactory.new()).__gc, Point.new(1, 2)))
