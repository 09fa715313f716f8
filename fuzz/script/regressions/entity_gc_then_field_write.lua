-- An entity out of the game released by its handle's own __gc, then a field written through it.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local e = engine:spawn()
engine:destroy(e)
print(pcall(getmetatable(e).__gc, e))
print(pcall(function() e.x = 1 end))
