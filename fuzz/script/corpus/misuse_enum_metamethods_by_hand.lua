-- An enumeration's __index and __newindex called by hand on other values.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local mt = getmetatable(Flip)
print(pcall(mt.__index, {}, "none"))
print(pcall(mt.__index, 1, "none"))
print(pcall(mt.__newindex, {}, "none", 1))
