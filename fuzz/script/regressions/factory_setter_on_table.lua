-- A table given the factory metatable, then a setter and create called on it.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local t = setmetatable({}, getmetatable(EngineFactory.new()))
print(pcall(function() t:set_width(64) end))
print(pcall(function() t:create() end))
