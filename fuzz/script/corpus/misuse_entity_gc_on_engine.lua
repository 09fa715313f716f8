-- The entity metatable's __gc called by hand on the engine, then the engine run.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local frames = 0
engine:spawn():on_update(function()
  frames = frames + 1
  if frames > 2 then error("stop", 0) end
end)
print(pcall(getmetatable(engine:spawn()).__gc, engine))
print(pcall(function() return engine:run() end))
