-- A point (another class's userdata) given the entity metatable, then its fields used.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local p = Point.new(1, 2)
debug.setmetatable(p, getmetatable(engine:spawn()))
print(pcall(function() p.x = 5 end))
print(pcall(function() return p.angle end))
print(pcall(function() p:play("sounds/tone.ogg") end))
