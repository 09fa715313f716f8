-- A table and a number given the engine metatable, then its methods called on them.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local t = setmetatable({}, getmetatable(engine))
print(pcall(function() return t:spawn() end))
debug.setmetatable(0, getmetatable(engine))
print(pcall(function() return (0):is_keydown(32) end))
debug.setmetatable(0, nil)
