-- A factory destroyed by its own __gc, then set again and collected (destroyed a second time).
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local f = EngineFactory.new():set_title(string.rep("long title ", 8))
print(pcall(getmetatable(f).__gc, f))
print(pcall(function() f:set_title(string.rep("other title ", 8)) end))
f = nil
collectgarbage()
