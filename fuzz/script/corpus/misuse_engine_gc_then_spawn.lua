-- The engine's Lua value released by its own __gc, then used to spawn and run.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
print(pcall(getmetatable(engine).__gc, engine))
print(pcall(function() return engine:spawn() end))
print(pcall(function() return engine:is_keydown(32) end))
