-- LÖVE's side of the motion benchmark, the same scenes as ../lunette/main.lua: movers as plain
-- tables moved and turned by the usual Lua loop over dt, each drawn with love.graphics.draw; or
-- 10 ParticleSystems with the same settings as lunette's emitters.
--
--   love bench/motion/love SCENE N FRAMES
local scene, n, frames = "movers", 20000, 150
local image
local movers, systems = {}, {}

function love.load(args)
  scene = args[1] or scene
  n = tonumber(args[2]) or n
  frames = tonumber(args[3]) or frames
  dofile(love.filesystem.getSource() .. "/../common.lua")
  image = love.graphics.newImage("sprite.png")
  if scene == "movers" then
    for i = 1, n do
      local x, y, speed, turn = mover_place(i)
      movers[i] = { x = x, y = y, vx = speed, spin = turn, angle = 0 }
    end
  else
    n = EMITTERS * PER_EMITTER
    for i = 1, EMITTERS do
      local p = love.graphics.newParticleSystem(image, PER_EMITTER)
      p:setEmissionRate(PER_EMITTER / LIFE)
      p:setParticleLifetime(LIFE, LIFE)
      p:setSpeed(50, 150)
      p:setSpread(2 * math.pi)
      p:setSpin(-math.pi / 2, math.pi / 2)
      p:setSizes(0.25, 0.125)
      p:setColors(1, 1, 1, 1, 1, 0.5, 0, 0)
      local x, y = emitter_place(i)
      p:setPosition(x, y)
      systems[i] = p
    end
  end
end

function love.run()
  love.load(love.arg.parseGameArguments(arg), arg)
  local clock = love.timer.getTime
  local graphics = love.graphics
  local draw = graphics.draw
  local radians = math.pi / 180
  local began, counted, start_wall, start_cpu = clock(), 0, nil, nil
  local last = clock()
  return function()
    love.event.pump()
    for name, a in love.event.poll() do
      if name == "quit" then
        return a or 0
      end
    end
    local now = clock()
    local dt = now - last
    last = now
    if scene == "movers" then
      for i = 1, n do
        local e = movers[i]
        e.x = e.x + e.vx * dt
        e.angle = e.angle + e.spin * dt
      end
    else
      for i = 1, #systems do
        systems[i]:update(dt)
      end
    end
    graphics.origin()
    graphics.clear(0, 0, 0)
    if scene == "movers" then
      for i = 1, n do
        local e = movers[i]
        draw(image, e.x + 16, e.y + 16, e.angle * radians, 1, 1, 16, 16)
      end
    else
      for i = 1, #systems do
        draw(systems[i])
      end
    end
    graphics.present()
    if not start_wall then
      if clock() - began >= 1.5 then
        start_wall, start_cpu = clock(), thread_cpu_ns()
      end
    else
      counted = counted + 1
      if counted == frames then
        result("love", scene, n, frames, clock() - start_wall, thread_cpu_ns() - start_cpu)
        return 0
      end
    end
  end
end
