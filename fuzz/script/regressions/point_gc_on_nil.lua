-- The point metatable's __gc called by hand on nil and on a string.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local gc = getmetatable(Point.new(1, 2)).__gc
print(pcall(gc, nil))
print(pcall(gc, "s"))
