-- The entity metatable's __index and __newindex called by hand on a table and a number.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local mt = getmetatable(engine:spawn())
print(pcall(mt.__index, {}, "x"))
print(pcall(mt.__newindex, 7, "x", 1))
