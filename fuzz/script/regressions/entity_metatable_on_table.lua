-- A table given the entity metatable, then a field written and read through it.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local t = setmetatable({}, getmetatable(engine:spawn()))
print(pcall(function() t.x = 1 end))
print(pcall(function() return t.x end))
