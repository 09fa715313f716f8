-- The world scene on LÖVE, to set beside lunette's (../world.lua): N entities, each a plain
-- table, over a world larger than the window, drawn through love.graphics.translate with the
-- culling a LÖVE game does itself: every frame, only the entities whose rectangle meets the view
-- are drawn. The frame is love.run's default without its 1 ms sleep, timed as ../love's.
--
--   love bench/sprites/love-world [N [FRAMES [WARMUP]]] [nojit]
--
-- prints one "result" line in the form of the other sprite benchmarks, then quits.

local n, frames, warmup, jit_on = 100000, 150, 50, true
local entities = {}
local image
local source = love.filesystem.getSource()

local function vmhwm_kib()
  local status = io.open("/proc/self/status", "r")
  if not status then
    return 0
  end
  local kib = 0
  for line in status:lines() do
    local value = line:match("^VmHWM:%s*(%d+)")
    if value then
      kib = tonumber(value)
    end
  end
  status:close()
  return kib
end

function love.load(args)
  local numbers = {}
  for _, a in ipairs(args) do
    if a == "nojit" then
      jit_on = false
    elseif tonumber(a) then
      numbers[#numbers + 1] = tonumber(a)
    end
  end
  n = numbers[1] or n
  frames = numbers[2] or frames
  warmup = numbers[3] or warmup
  if not jit_on and jit then
    jit.off()
  end
  dofile(source .. "/../world.lua")
  -- The sprite of ../love, read with plain io: LÖVE's own files stay inside this folder.
  local file = assert(io.open(source .. "/../love/sprite.png", "rb"))
  local bytes = file:read("*a")
  file:close()
  image = love.graphics.newImage(love.filesystem.newFileData(bytes, "sprite.png"))
  for i = 1, n do
    local x, y = world_place(i)
    entities[i] = {x = x, y = y}
  end
end

function love.run()
  love.load(love.arg.parseGameArguments(arg), arg)
  local clock = love.timer.getTime
  local graphics = love.graphics
  local draw = graphics.draw
  local w, h = image:getDimensions()
  local height = math.ceil(n / WORLD_COLUMNS) * WORLD_STEP
  local frame = 0
  local sums = {update = 0, draw = 0, present = 0, frame = 0}
  return function()
    local t0 = clock()
    love.event.pump()
    for name, a in love.event.poll() do
      if name == "quit" then
        return a or 0
      end
    end
    frame = frame + 1
    local t1 = clock()
    local cx, cy = world_camera(frame, height)
    local left, top = cx - 400, cy - 300
    local right, bottom = left + 800, top + 600
    local t2 = clock()
    graphics.origin()
    graphics.clear(0, 0, 0)
    local t3 = clock()
    graphics.translate(-left, -top)
    for i = 1, n do
      local e = entities[i]
      local x, y = e.x, e.y
      if x + w > left and x < right and y + h > top and y < bottom then
        draw(image, x, y)
      end
    end
    local t4 = clock()
    graphics.present()
    local t5 = clock()
    if frame > warmup then
      sums.update = sums.update + (t2 - t1)
      sums.draw = sums.draw + (t4 - t3)
      sums.present = sums.present + (t5 - t4)
      sums.frame = sums.frame + (t5 - t0)
    end
    if frame == warmup + frames then
      print(string.format("result impl=%s n=%d frames=%d frame_ms=%.3f update_ns=%.1f " ..
                          "draw_ns=%.1f present_ms=%.3f vmhwm_kib=%d",
                          jit_on and "love-world" or "love-world-nojit", n, frames,
                          sums.frame / frames * 1e3, sums.update / frames / n * 1e9,
                          sums.draw / frames / n * 1e9, sums.present / frames * 1e3, vmhwm_kib()))
      io.stdout:flush()
      return 0
    end
  end
end
