-- Destroyed entities whose update callback holds the entity's own table (the per-entity pattern
-- of docs/api.md): the callback kept the loop alive from C++, so none was ever collected. Left
-- every way an entity can go, its callback running, replaced or set after the fact, with
-- collections and handles released by hand mid-call; exits with status 3 if a table survives.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local alive = setmetatable({}, { __mode = "k" })
local frame = 0
local function rock(act)
  local r = { entity = engine:spawn() }
  alive[r] = true
  r.entity:on_update(function(self)
    if act then act(r, self) end
  end)
  return r
end
local ways = {
  function(r, self) engine:destroy(self) collectgarbage() r.x = self.x end,
  function(r, self)
    engine:destroy(r.entity)
    self:on_update(function() r.never = true end)
    collectgarbage()
  end,
  function(r, self)
    self:on_update(function() return r end)
    engine:destroy(self)
    pcall(debug.getmetatable(self).__gc, self)
    collectgarbage()
  end,
  function(r, self)
    r.self = self
    engine:destroy(self)
    r.entity:on_update(nil)
    r.entity:on_update(function() return r end)
  end,
}
local outside = {}
for i = 1, 50 do
  rock(ways[i % #ways + 1])
  outside[i] = rock()
end
engine:spawn():on_update(function()
  frame = frame + 1
  if frame == 2 then
    for i = 1, #outside do
      engine:destroy(outside[i].entity)
      outside[i] = nil
    end
  end
  if frame == 4 then engine:quit() end
end)
engine:run()
collectgarbage()
collectgarbage()
local left = 0
for _ in pairs(alive) do left = left + 1 end
print("tables left", left)
if left > 0 then os.exit(3) end
