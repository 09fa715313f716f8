-- An entity still in the game whose handle's own __gc ran twice, then a frame that updates it.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local frames = 0
engine:spawn():on_update(function()
  frames = frames + 1
  if frames > 2 then error("stop", 0) end
end)
local e = engine:spawn()
local mt = getmetatable(e)
print(pcall(mt.__gc, e))
print(pcall(mt.__gc, e))
print(pcall(function() return engine:run() end))
