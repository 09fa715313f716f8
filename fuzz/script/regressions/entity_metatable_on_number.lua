-- Numbers given the entity metatable, then a field read from a number.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
debug.setmetatable(0, getmetatable(engine:spawn()))
print(pcall(function() return (0).x end))
debug.setmetatable(0, nil)
