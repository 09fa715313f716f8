-- Numbers given the point metatable, then a coordinate read from a number.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
debug.setmetatable(0, getmetatable(Point.new(1, 2)))
print(pcall(function() return (0).x end))
print(pcall(function() (0).y = 3 end))
debug.setmetatable(0, nil)
