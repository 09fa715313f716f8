-- The camera, the logical size, the filter and the window while running: every member with every
-- kind of value, and drawn through the camera for a few frames with the window changing.
-- luacheck: globals EngineFactory Entity Point Camera Filter Input
local engine = EngineFactory.new():set_width(64):set_height(48):set_resizable(true):create()
local values = { nil, true, 0, -1, 0.5, 2.5, 1024, 1025, 1 / 1024, 1e-300, 1e300, 0 / 0, math.huge,
  -math.huge, math.maxinteger, math.mininteger, 2 ^ 63, 100000, 16384, 16385, "7", " 1.5 ", "abc",
  "", {}, print, Point.new(1, 2), string.rep("W", 2000), "a\0b", Filter.linear }
local camera = engine:camera()
print(camera == engine:camera(), Camera.new, pcall(function() return Camera.x end))
for i = 1, #values do
  local v = values[i]
  for _, field in ipairs({ "x", "y", "zoom", "angle" }) do
    print(field, pcall(function() camera[field] = v end), pcall(function() return camera[field] end))
  end
  print(pcall(camera.set_fixed, camera, v, v), pcall(camera.is_fixed, camera, v),
    pcall(camera.to_world, camera, v, v), pcall(camera.to_window, camera, v, 1))
  print(pcall(camera.set_fixed, v), pcall(camera.to_world, v), pcall(engine.set_title, camera, v))
  print(pcall(engine.set_logical_size, engine, v, v), pcall(engine.set_logical_size, engine, 32, v),
    pcall(engine.set_integer_scale, engine, v), pcall(engine.set_filter, engine, v))
  print(pcall(engine.set_window_size, engine, v, v), pcall(engine.set_window_size, engine, 80, v),
    pcall(engine.set_fullscreen, engine, v), pcall(engine.set_title, engine, v))
  print(engine:logical_size(), engine:is_integer_scale(), engine:filter(), engine:window_size(),
    engine:is_fullscreen(), #engine:title())
end
engine:set_logical_size(0, 0)
camera.zoom, camera.angle = 1, 0
for layer = 1, 300 do
  pcall(camera.set_fixed, camera, layer, true)
end
local things = {}
for i = 1, 40 do
  local e = engine:spawn()
  if i % 3 == 0 then e:set_rect(i, 2 * i) elseif i % 3 == 1 then e.text = tostring(i)
  else e.pixmap = "images/corners.avif" end
  e.x, e.y, e.layer = i * 37 - 600, i * 11 - 200, i % 4
  e.scale, e.angle = i / 9, i * 13
  things[i] = e
end
local frames = 0
engine:on_input(function(event)
  if event.kind == Input.resized then
    print("resized", event.width, event.height)
  end
end)
engine:spawn():on_update(function()
  frames = frames + 1
  camera.x, camera.y = camera.x + 97.5, camera.y - 13
  camera.zoom = values[frames % 10 + 1] == 0 and 1 or 1 + frames % 7
  camera.angle = frames * 31
  engine:set_fullscreen(frames % 2 == 1)
  pcall(engine.set_window_size, engine, frames * 40, frames * 30)
  pcall(engine.set_logical_size, engine, frames % 3 * 160, frames % 3 * 90)
  engine:set_integer_scale(frames % 2 == 0)
  local x, y = camera:to_world(engine:mouse_position())
  things[frames % #things + 1].x = math.floor(x)
  things[frames % #things + 1].y = math.floor(y)
  if frames == 12 then engine:quit() end
end)
engine:run()
print("frames", frames)
