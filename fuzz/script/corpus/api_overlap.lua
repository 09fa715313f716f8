-- Overlap queries beyond the core API: every member with every kind of value, over entities that
-- are many, huge, turned, empty and destroyed, queried from callbacks that spawn and destroy.
-- luacheck: globals EngineFactory Entity Point
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local e = engine:spawn()
e.pixmap = "images/corners.avif"
local values = { nil, true, 0, -1, 1, 2.5, 0 / 0, math.huge, -math.huge, math.maxinteger,
  math.mininteger, 2 ^ 40, 2 ^ 41, 2 ^ 63, 16384, 16385, "7", "abc", {}, print, Point.new(1, 2), e,
  engine }
for i = 1, #values do
  local v = values[i]
  print(pcall(e.set_hit_group, e, v), pcall(e.hit_group, e), pcall(e.set_hit_circle, e, v),
    pcall(e.hit_circle, e), pcall(e.overlaps, e, v))
  print(pcall(engine.query_point, engine, v, v, v), pcall(engine.query_rect, engine, v, v, v, v, v),
    pcall(engine.query_segment, engine, v, v, v, v, v), pcall(engine.query_entity, engine, v, v),
    pcall(engine.query_pairs, engine, v, v))
  print(pcall(e.set_hit_group, v, 1), pcall(engine.query_point, v, 1, 1))
end
e:set_hit_circle(nil)
local all = {}
for i = 1, 400 do
  local o = engine:spawn()
  if i % 4 == 0 then o.text = tostring(i) elseif i % 4 == 1 then o:set_rect(i % 60, 7) end
  o.x, o.y = (i * 37) % 900 - 450, (i * 91) % 700 - 350
  o.angle, o.scale = i * 13, ({ 1, 0, 1024, 0.01, 2 })[i % 5 + 1]
  if i % 7 == 0 then o:set_hit_circle(i % 40) end
  o:set_hit_group(i % 3 + 1)
  all[i] = o
end
e:set_hit_group(1)
local frames = 0
engine:spawn():on_update(function()
  frames = frames + 1
  for i, o in ipairs(all) do o.x = o.x + (i % 9) - 4 end
  for _, p in ipairs(engine:query_pairs(1, 2)) do
    if frames % 2 == 0 then engine:destroy(p[2]) end
  end
  local b = engine:spawn()
  b:set_rect(4, 4)
  b:set_hit_group(2)
  b:on_update(function(self)
    self.y = self.y + 50
    for _, hit in ipairs(engine:query_entity(self)) do engine:destroy(hit) end
    if #engine:query_segment(-1e9, -1e9, 1e9, 1e9) > 0 then engine:destroy(self) end
  end)
  print(#engine:query_rect(-2 ^ 40, -2 ^ 40, 2 ^ 41, 2 ^ 41), #engine:query_point(0, 0))
  if frames == 6 then engine:quit() end
end)
engine:run()
print(#engine:query_pairs(3, 3))
