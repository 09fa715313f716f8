-- The point metatable's __index and __newindex called by hand on nil and on a table.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local mt = getmetatable(Point.new(1, 2))
print(pcall(mt.__index, nil, "x"))
print(pcall(mt.__index, {}, "y"))
print(pcall(mt.__newindex, {}, "x", 1))
