-- The entity metatable's __gc called by hand on a table and on a number.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local mt = getmetatable(engine:spawn())
print(pcall(mt.__gc, {}))
print(pcall(mt.__gc, 7))
