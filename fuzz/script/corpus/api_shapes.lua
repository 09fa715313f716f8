-- Entity shapes beyond the core API: circles, rings, lines and outlines with every kind of value
-- for their sizes and thicknesses, then drawn turned, scaled, faded and layered for a few frames,
-- huge and far off the window among them.
-- luacheck: globals EngineFactory Entity Point
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local e = engine:spawn()
local values = { nil, true, 0, 1, -1, 2.5, -2.5, 8192, 8193, 16384, 16385, -16384, -16385, 0 / 0,
  math.huge, -math.huge, math.maxinteger, math.mininteger, 2 ^ 31 - 1, 2 ^ 63, 4294967297, "7",
  " 1.5 ", "0x10", "abc", "", {}, print, Point.new(1, 2), e }
for i = 1, #values do
  local v = values[i]
  for j = 1, #values, 3 do
    local w = values[j]
    print(pcall(e.set_circle, e, v), pcall(e.set_circle, e, v, w), pcall(e.set_line, e, v, w),
      pcall(e.set_line, e, w, v, v), pcall(e.set_rect, e, v, w, v), pcall(e.set_rect, e, 40, 30, w),
      pcall(function() return e.width, e.height end))
  end
  print(pcall(e.set_circle, v), pcall(e.set_line, v, 1, 1), pcall(e.set_rect, v, 1, 1, 1))
end
local shapes = {}
for i = 1, 24 do
  local o = engine:spawn()
  local kind = i % 4
  if kind == 0 then o:set_circle(i * 3)
  elseif kind == 1 then o:set_circle(8192, i)
  elseif kind == 2 then o:set_line(-16384 + i * 997, 16384 - i * 1301, i)
  else o:set_rect(16384, i * 40, i) end
  o.x, o.y = (i * 7919) % 400 - 200, (i * 104729) % 300 - 150
  o.scale, o.angle, o.alpha, o.layer = i % 5 == 0 and 1024 or i / 6, 23 * i, 10 * i, i % 3 - 1
  shapes[i] = o
end
shapes[1].x, shapes[2].x, shapes[3].angle = math.maxinteger, math.mininteger, 0 / 0
local frames = 0
engine:spawn():on_update(function()
  frames = frames + 1
  local o = shapes[frames % 24 + 1]
  o.scale = (frames * 37) % 1025
  o.angle = o.angle + 91
  shapes[(frames + 5) % 24 + 1]:set_circle(frames * 400 % 8193, frames % 3)
  shapes[(frames + 9) % 24 + 1].text = "frame " .. frames
  engine:destroy(shapes[(frames + 13) % 24 + 1])
  if frames == 10 then error("done", 0) end
end)
print(pcall(engine.run, engine))
