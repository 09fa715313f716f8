-- Entity: every field with every kind of value, sizes without an image, images and sounds.
-- luacheck: globals EngineFactory Entity Point
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local e = engine:spawn()
local values = { nil, true, 0, -1, 2.5, -2.5, 127.5, 256, 300, 0 / 0, math.huge, -math.huge,
  math.maxinteger, math.mininteger, 2 ^ 63, 4294967297, "7", " 1.5 ", "0x10", "abc", "", {},
  print, Point.new(1, 2), e }
for i = 1, 25 do
  local v = values[i]
  for _, field in ipairs({ "x", "y", "angle", "alpha", "width", "height", "z" }) do
    print(field, pcall(function() e[field] = v end), pcall(function() return e[field] end))
  end
end
print(pcall(function() return e.pixmap end), pcall(function() return e.width end))
for _, name in ipairs({ "images/corners.avif", "images/pixel.avif", "images/sequence.avif",
  "/images/pixel.avif", "images/corrupt.avif", "images/truncated.avif", "images/random.avif",
  "images", "", "../x.avif", "./images/pixel.avif", "images\\pixel.avif", "nope.avif", 7, {} }) do
  print(pcall(function() e.pixmap = name end), pcall(function() return e.width, e.height end))
  print(pcall(e.play, e, name))
end
for _, name in ipairs({ "sounds/tone.ogg", "sounds/mono22k.ogg", "sounds/chained.ogg",
  "sounds/damaged.ogg", "sounds/silence.ogg", "sounds/not_vorbis.ogg", "sounds", "nope.ogg" }) do
  print(pcall(e.play, e, name), pcall(function() e.play(name) end), pcall(Entity.play, name, e))
end
print(pcall(function() return Entity.new end), pcall(function() return Entity.x end))
print(pcall(function() for _ in pairs(e) do end end), pcall(function() for _ in pairs(Entity) do end end))
local data = {}
data[e] = 1
print(data[e], e == e, pcall(tostring, e))
