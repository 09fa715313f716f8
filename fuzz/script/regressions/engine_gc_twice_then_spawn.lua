-- The engine's Lua value released twice by its own __gc, then used to spawn.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local mt = getmetatable(engine)
print(pcall(mt.__gc, engine))
print(pcall(mt.__gc, engine))
print(pcall(function() return engine:spawn() end))
