-- The mixing members beyond the core API: every one with volumes in and out of 0 to 1, damaged and
-- foreign files, floods of sounds, play cutting everything off, and wrong receivers.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_title("fuzz"):set_width(64):set_height(48):create()
local e = engine:spawn()
local volumes = { 0, 1, 0.5, -1, 2, 0 / 0, math.huge, -math.huge, nil, "0.3", "loud", {}, true }
for i = 1, 13 do
  print(pcall(e.mix, e, "sounds/tone.ogg", volumes[i]))
  print(pcall(engine.set_music_volume, engine, volumes[i]))
end
for _, name in ipairs({ "sounds/tone.ogg", "sounds/mono22k.ogg", "sounds/chained.ogg",
  "sounds/damaged.ogg", "sounds/silence.ogg", "sounds/not_vorbis.ogg", "sounds", "nope.ogg", "",
  "images/corners.avif" }) do
  print(pcall(engine.play_music, engine, name, 0.5))
  print(pcall(e.mix, e, name))
end
print(pcall(engine.play_music, engine, "sounds/chained.ogg"))
for _ = 1, 500 do e:mix("sounds/tone.ogg", 0.01) end
print(pcall(e.mix))
print(pcall(e.mix, engine, "sounds/tone.ogg"))
print(pcall(engine.play_music, e, "sounds/tone.ogg"))
print(pcall(engine.stop_music))
print(pcall(engine.set_music_volume, Point.new(1, 2), 1))
local frames = 0
e:on_update(function(self)
  frames = frames + 1
  self:mix("sounds/tone.ogg", frames / 10)
  if frames == 2 then self:play("sounds/tone.ogg") end
  if frames == 3 then engine:play_music("sounds/damaged.ogg") end
  if frames == 4 then engine:stop_music() engine:stop_music() end
  if frames == 5 then engine:play_music("sounds/mono22k.ogg", 0.2) end
  if frames > 8 then error("fuzz: stop", 0) end
end)
print(pcall(engine.run, engine))
getmetatable(e).__gc(e)
print(pcall(e.mix, e, "sounds/tone.ogg"))
print(pcall(engine.run, engine))
