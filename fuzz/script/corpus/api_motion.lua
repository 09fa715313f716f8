-- Entity beyond the core API: native motion and particles, every member with every kind of
-- value, then a few frames with movers, tweens, lifetimes, followers whose leaders go, emitters
-- at their bounds and an emitter destroyed mid-burst.
-- luacheck: globals EngineFactory Entity Point Property Ease
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local e = engine:spawn()
e.pixmap = "images/corners.avif"
local values = { nil, true, 0, -1, 2.5, 60, 1e9, -1e9, 1e10, 1e7, 0 / 0, math.huge, -math.huge,
  math.maxinteger, math.mininteger, 2 ^ 63, "7", "abc", {}, print, Point.new(1, 2), e,
  Property.x, Property.blue, Ease.out_elastic }
local members = { "set_velocity", "velocity", "set_acceleration", "acceleration", "set_rate",
  "rate", "set_lifetime", "lifetime", "tween", "stop_tween", "is_tweening", "follow",
  "stop_motion", "set_emitter", "clear_emitter", "burst", "set_emission_rate", "particle_count" }
for i = 1, #values do
  local v = values[i]
  for _, name in ipairs(members) do
    print(name, pcall(e[name], e, v, v, v, v), pcall(e[name], v, v))
  end
end
local settings = {
  {}, { image = "images/corners.avif" }, { image = "nope.avif" }, { max = 1e7 }, { max = 0 },
  { rate = math.huge }, { life = { 0, 0 } }, { life = { 3600, 0 } }, { colours = {} },
  { colours = { 1 } }, { colours = { {}, {}, {}, {}, {}, {}, {}, {}, {} } }, { sizes = { 65 } },
  { speed = { -1e6, 1e6 }, spread = 0, direction = -1e6 }, { colors = {} }, { [1] = 2 },
  setmetatable({}, { __index = function() error("index") end }),
  { rate = 1e7, max = 1e6, life = 3600, width = 4096, height = 4096, sizes = { 64 } },
}
for _, s in ipairs(settings) do
  print(pcall(e.set_emitter, e, s), e:particle_count())
end
e:clear_emitter()

local leader = engine:spawn()
leader:set_velocity(30, -10)
leader:set_rate(Property.angle, 90)
leader:set_acceleration(0, 100)
local sparks = engine:spawn()
sparks:set_emitter { rate = 500, max = 2000, life = { 0.1, 0.5 }, speed = { 10, 50 },
  colours = { { 255, 255, 0 }, { 255, 0, 0, 0 } }, sizes = { 1, 3 }, spin = { -90, 90 } }
sparks:follow(leader, 2, 2)
sparks:burst(5000)
local fading = engine:spawn()
fading.text = "gone"
fading:tween(Property.alpha, 0, 0.05, Ease.in_out_sine)
fading:tween(Property.scale, 3, 0.05, Ease.out_back)
fading:set_lifetime(0.02)
for i = 1, 30 do
  local m = engine:spawn()
  m:set_rect(2, 2)
  m:set_velocity(i, -i)
  m:set_rate(Property.red, -300)
  m:set_lifetime(i % 3 == 0 and 0 or 0.01 * i)
  if i % 5 == 0 then m:follow(leader) end
end
local frames = 0
engine:spawn():on_update(function()
  frames = frames + 1
  if frames == 2 then engine:destroy(leader) end
  if frames == 3 then sparks:burst(1e6) end
  if frames == 4 then engine:destroy(sparks) end
  if frames == 5 then print(sparks:particle_count(), fading:is_tweening(), leader:velocity()) end
  if frames == 8 then engine:quit() end
end)
engine:run()
print("done", e:velocity())
