-- A point given the factory metatable, then a setter called on it.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local p = Point.new(1, 2)
debug.setmetatable(p, getmetatable(EngineFactory.new()))
print(pcall(function() p:set_width(640) end))
print(pcall(function() p:set_title(string.rep("t", 64)) end))
