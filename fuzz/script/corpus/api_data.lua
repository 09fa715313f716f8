-- Beyond the core API: each entity's data and PNG images. Data that loops back to entities and
-- their callbacks, read from every value of an entity before and after it is destroyed, with
-- what it hangs from replaced and released by hand; PNG files whole and damaged.
-- luacheck: globals EngineFactory Entity Point
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local values = { nil, true, 0, 2.5, 0 / 0, "abc", {}, print, Point.new(1, 2), engine }
local entities = {}
for i = 1, 12 do
  local e = engine:spawn()
  entities[i] = e
  e.data.self, e.data.i = e, i
  e.data.other = entities[i - 1]
  e:on_update(function(self)
    self.data.n = (self.data.n or 0) + 1
    self.data.last = self
    if self.data.n == i then engine:destroy(self) end
  end)
  print(pcall(function() e.data = values[i % #values + 1] end))
end
local function ticket_of(e)
  for _, t in pairs(debug.getregistry()) do
    if type(t) == "table" and type(rawget(t, e)) == "userdata" then return rawget(t, e) end
  end
end
for i = 1, #values do
  local e = entities[i]
  print(pcall(debug.setuservalue, e, values[i], 1), pcall(function() return e.data.i end))
  local t = ticket_of(e)
  local m = debug.getmetatable(t)
  if m and m.__gc then print(pcall(m.__gc, t), pcall(m.__gc, t)) end
  print(pcall(debug.setuservalue, t, values[i], 1), pcall(function() return e.data.i end))
  print(pcall(function() return Entity.data end), pcall(rawget, e, "data"))
end
for _, name in ipairs({ "images/corners.png", "images/CORNERS.PNG", "images/grey_alpha.png",
  "images/truncated.png", "images/oversized.png", "nope.png", "images/corners.avif" }) do
  print(pcall(function() entities[1].pixmap = name end))
end
engine:prefetch({ "images/corners.png", "images/truncated.png", "x.png" })
local frames = 0
engine:spawn():on_update(function()
  frames = frames + 1
  if frames == 15 then error("done", 0) end
end)
print(pcall(engine.run, engine))
for i = 1, #entities do
  print(i, pcall(function() return entities[i].data.n end))
end
entities = nil
collectgarbage()
collectgarbage()
