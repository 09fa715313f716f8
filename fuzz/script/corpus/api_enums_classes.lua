-- Enumerations and class tables: assignment, pairs, raw access, extension and replacement.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip
local engine = EngineFactory.new():set_width(64):set_height(48):create()
for _, enum in ipairs({ KeyEvent, Flip }) do
  for name, value in pairs(enum) do print(name, value) end
  print(pcall(function() enum.w = 1 end), pcall(function() enum.q = 1 end), enum.q, enum.w)
  print(pcall(rawset, enum, "w", 2), rawget(enum, "w"), pcall(setmetatable, enum, nil))
end
function Entity:lower() self.y = self.y + 10 return self end
function Point:length() return math.sqrt(self.x ^ 2 + self.y ^ 2) end
function Engine:count() return self and 1 end
function EngineFactory:again() return self end
local e = engine:spawn()
print(e:lower().y, Point.new(3, 4):length(), engine:count(), EngineFactory.new():again() ~= nil)
print(pcall(Entity.lower, Point.new(1, 2)), pcall(Point.length, e), pcall(Entity.lower, 7))
Entity.x = 5
Point.label = "p"
print(e.x, Point.new(1, 2).label, pcall(function() Point.new(1, 2).label = "q" end))
local play = Entity.play
Entity.play = function(self, name) return play(self, name) end
print(pcall(e.play, e, "sounds/tone.ogg"))
Entity.play = nil
print(pcall(function() e:play("sounds/tone.ogg") end))
Entity.play = play
print(pcall(function() e:play("sounds/tone.ogg") end))
