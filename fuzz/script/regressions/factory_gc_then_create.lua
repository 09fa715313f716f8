-- A factory destroyed by its own __gc, then asked to create the engine with the freed title.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local f = EngineFactory.new():set_title(string.rep("a long window title ", 4)):set_width(64):set_height(48)
print(pcall(getmetatable(f).__gc, f))
print(pcall(function() return f:create() end))
