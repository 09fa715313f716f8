-- The engine's Lua value released by its own __gc inside an update callback, then run again.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local n = 0
engine:spawn():on_update(function()
  n = n + 1
  if n == 2 then getmetatable(engine).__gc(engine) end
  if n > 3 then error("stop", 0) end
end)
print(pcall(function() return engine:run() end))
print(pcall(function() return engine:run() end))
