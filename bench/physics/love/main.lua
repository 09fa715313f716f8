-- LÖVE's side of the physics benchmark (../scene.lua): love.physics, one world:update(1/60) a
-- frame, and every box drawn at its body's place as LÖVE games do, from Lua.
--   love bench/physics/love N FRAMES
local scene = love.filesystem.load("scene.lua")()
local n, frames = 2000, 600
local world
local bodies = {}
local boxes = {}
local frame, steps, late_steps = 0, 0.0, 0.0
local started, late_started

function love.load(args)
  n = tonumber(args[1]) or n
  frames = tonumber(args[2]) or frames
  love.physics.setMeter(scene.scale)
  world = love.physics.newWorld(0, scene.gravity, true)
  local function wall(x, y, width, height)
    local body = love.physics.newBody(world, x + width / 2, y + height / 2, "static")
    love.physics.newFixture(body, love.physics.newRectangleShape(width, height))
    boxes[#boxes + 1] = { x = x, y = y, width = width, height = height }
  end
  wall(0, scene.height - 20, scene.width, 20)
  wall(0, 0, 20, scene.height)
  wall(scene.width - 20, 0, 20, scene.height)
  for i = 1, n do
    local x, y = scene.place(i)
    local body = love.physics.newBody(world, x, y, "dynamic")
    local shape = love.physics.newRectangleShape(scene.size, scene.size)
    local fixture = love.physics.newFixture(body, shape, 1)
    fixture:setFriction(0.5)
    bodies[i] = { body = body, shape = shape, green = (120 + i % 100) / 255 }
  end
end

function love.update()
  frame = frame + 1
  if frame == 1 then started = love.timer.getTime() end
  if frame == math.floor(frames / 2) + 1 then late_started = love.timer.getTime() end
  if frame > frames then
    local now = love.timer.getTime()
    local awake = 0
    for _, b in ipairs(bodies) do
      if b.body:isAwake() then awake = awake + 1 end
    end
    print(string.format("result impl=love n=%d frames=%d frame_ms=%.3f step_ms=%.3f "
      .. "late_frame_ms=%.3f late_step_ms=%.3f awake=%d", n, frames,
      1000 * (now - started) / frames, 1000 * steps / frames,
      1000 * (now - late_started) / (frames - math.floor(frames / 2)),
      1000 * late_steps / (frames - math.floor(frames / 2)), awake))
    love.event.quit()
    return
  end
  local t = os.clock()
  world:update(1 / 60)
  t = os.clock() - t
  steps = steps + t
  if frame > math.floor(frames / 2) then late_steps = late_steps + t end
end

function love.draw()
  love.graphics.setColor(1, 1, 1)
  for _, w in ipairs(boxes) do
    love.graphics.rectangle("fill", w.x, w.y, w.width, w.height)
  end
  for _, b in ipairs(bodies) do
    love.graphics.setColor(200 / 255, b.green, 60 / 255)
    love.graphics.polygon("fill", b.body:getWorldPoints(b.shape:getPoints()))
  end
end
