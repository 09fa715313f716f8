-- A table given the point metatable, then its coordinates read and written.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local t = setmetatable({}, getmetatable(Point.new(1, 2)))
print(pcall(function() return t.x end))
print(pcall(function() t.y = 3 end))
