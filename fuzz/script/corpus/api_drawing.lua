-- Entity beyond the core API: text, fonts, colour, scale, layers, source rectangles and
-- rectangles, every member with every kind of value, drawn for a few frames.
-- luacheck: globals EngineFactory Entity Point
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local e = engine:spawn()
e.pixmap = "images/corners.avif"
local values = { nil, true, 0, -1, 2.5, -2.5, 127.5, 256, 300, 0 / 0, math.huge, -math.huge,
  math.maxinteger, math.mininteger, 2 ^ 63, 4294967297, "7", " 1.5 ", "0x10", "abc", "", {},
  print, Point.new(1, 2), e, string.rep("W", 2000), "a\0b", "\xff\xfe", "two\nlines" }
for i = 1, #values do
  local v = values[i]
  for _, field in ipairs({ "text", "font", "font_size", "red", "green", "blue", "scale", "layer" }) do
    print(field, pcall(function() e[field] = v end), pcall(function() return e[field] end))
  end
  print(pcall(e.set_source, e, v, v, v, v), pcall(e.set_rect, e, v, v), pcall(e.clear_source, e))
  print(pcall(e.set_source, v), pcall(e.set_rect, v), pcall(e.clear_source, v))
end
for _, name in ipairs({ "fonts/sans.ttf", "fonts/broken.ttf", "fonts/empty.ttf", "fonts",
  "images/corners.avif", "", "nope.ttf", "../x.ttf" }) do
  print(pcall(function() e.font = name end), pcall(function() e.text = "Hi\nthere" end),
    pcall(function() return e.width, e.height end))
end
local others = {}
for i = 1, 20 do
  local o = engine:spawn()
  o.layer = (i * 7) % 5 - 2
  if i % 3 == 0 then o:set_rect(i, 2 * i) elseif i % 3 == 1 then o.text = tostring(i) end
  o.scale, o.angle, o.red = i / 7, 17 * i, 13 * i
  others[i] = o
end
local frames = 0
engine:spawn():on_update(function()
  frames = frames + 1
  others[frames % 20 + 1].layer = frames
  others[(frames + 3) % 20 + 1].text = "frame " .. frames
  engine:destroy(others[(frames + 7) % 20 + 1])
  if frames == 10 then error("done", 0) end
end)
print(pcall(engine.run, engine))
