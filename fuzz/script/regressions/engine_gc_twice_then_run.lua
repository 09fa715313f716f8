-- The engine's Lua value released twice by its own __gc, then run.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local frames = 0
engine:spawn():on_update(function()
  frames = frames + 1
  if frames > 2 then error("stop", 0) end
end)
local mt = getmetatable(engine)
print(pcall(mt.__gc, engine))
print(pcall(mt.__gc, engine))
print(pcall(function() return engine:run() end))
