-- Engine: spawn, destroy, is_keydown and prefetch with wrong types and receivers; run ends by error.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent
local engine = EngineFactory.new():set_width(64):set_height(48):create()
-- Spawned first, so that every run, also one reached by a value below, ends after a few frames.
local frames = 0
engine:spawn():on_update(function()
  frames = frames + 1
  if frames > 20 then error("stop", 0) end
end)
local values = { nil, true, 0, -1, 2.5, 119.0, 119.5, 0 / 0, math.huge, math.mininteger, 2 ^ 32 + 32,
  "119", "119.0", "w", "", {}, print, Point.new(1, 2), engine, KeyEvent.space }
for i = 1, 20 do
  local v = values[i]
  print(pcall(engine.is_keydown, engine, v), pcall(engine.destroy, engine, v))
  print(pcall(engine.prefetch, engine, v), pcall(engine.prefetch, engine, { v, v }))
  print(pcall(engine.spawn, v), pcall(engine.run, v), pcall(engine.is_keydown, v, 32))
end
print(pcall(function() return engine.run() end), pcall(function() return engine.spawn() end))
print(pcall(function() return Engine.new end), pcall(function() return engine.x end))
print(pcall(function() engine.x = 1 end), pcall(function() for _ in pairs(engine) do end end))
local e = engine:spawn()
engine:destroy(e)
engine:destroy(e)
print(pcall(function() e.x = 3 return e.x end))
engine:prefetch({ "images/pixel.avif", "sounds/tone.ogg", "nothing", 7, "images/nope.avif",
  "sounds/damaged.ogg", "images/corrupt.avif", "../x.avif", "images", "sounds/not_vorbis.ogg" })
engine:prefetch({ a = "images/corners.avif", [10] = "sounds/chained.ogg" })
for _ = 1, 12 do print(pcall(engine.run, engine)) end
print(pcall(coroutine.wrap(function() return engine:run() end)))
