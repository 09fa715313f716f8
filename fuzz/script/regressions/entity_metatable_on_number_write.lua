-- Numbers given the entity metatable, then a field written into a number.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
debug.setmetatable(0, getmetatable(engine:spawn()))
print(pcall(function() (0).x = 1 end))
debug.setmetatable(0, nil)
