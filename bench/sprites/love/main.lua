-- The sprite scene on LÖVE, to set lunette's figures beside: N entities sharing one Image, each a
-- plain table with its own update closure from ../mover.lua (the very code lunette and the SDL
-- floor run), one love.graphics.draw each. The frame (love.run below) is the default one without
-- its 1 ms sleep and with clocks around the update and draw passes and the present.
--
--   love bench/sprites/love [N [FRAMES [WARMUP]]] [nojit] [circles|rings|lines|world]
--
-- prints one "result" line in the form the other two sprite benchmarks use, then quits. `nojit`
-- switches LuaJIT's compiler off, leaving its interpreter. `circles`, `rings` and `lines` draw
-- each entity as bench/sprites/engine-shapes.lua does (a filled circle of radius 12, a ring 3
-- thick, a line 24 across and 8 down, 3 thick, turned about its middle) instead of the image.
-- `world` draws the world scene of ../world.lua instead: N entities without update closures over
-- a world larger than the window, through love.graphics.translate, culled as a LÖVE game culls:
-- each frame, only the entities whose rectangle meets the view are drawn.

local n, frames, warmup, jit_on, world = 1000, 300, 60, true, false
local shape
local entities = {}
local image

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

local function lua_kib_after_collect()
  collectgarbage()
  collectgarbage()
  return collectgarbage("count")
end

-- Like "opengl+llvmpipe": the API and the device, without spaces.
local function renderer()
  local name, _, _, device = love.graphics.getRendererInfo()
  local text = (name .. "+" .. (device or "?")):gsub("%s.*", "")
  return text
end

function love.load(args)
  local numbers = {}
  for _, a in ipairs(args) do
    if a == "nojit" then
      jit_on = false
    elseif a == "circles" or a == "rings" or a == "lines" then
      shape = a
    elseif a == "world" then
      world = true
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
  dofile(love.filesystem.getSource() .. "/../mover.lua")
  dofile(love.filesystem.getSource() .. "/../world.lua")
  image = love.graphics.newImage("sprite.png")
  for i = 1, n do
    if world then
      local x, y = world_place(i)
      entities[i] = {x = x, y = y}
    else
      local x, y, dx = place(i)
      entities[i] = {x = x, y = y, angle = 0, update = mover(dx)}
    end
  end
end

function love.run()
  love.load(love.arg.parseGameArguments(arg), arg)
  local w, h = image:getDimensions()
  local height = math.ceil(n / WORLD_COLUMNS) * WORLD_STEP
  local clock = love.timer.getTime
  local graphics = love.graphics
  local draw = graphics.draw
  local radians = math.pi / 180
  local frame = 0
  local sums = {update = 0, draw = 0, present = 0, frame = 0}
  local lua_start
  return function()
    local t0 = clock()
    love.event.pump()
    for name, a in love.event.poll() do
      if name == "quit" then
        return a or 0
      end
    end
    frame = frame + 1
    if frame == warmup + 1 then
      lua_start = lua_kib_after_collect()
    end
    local t1 = clock()
    local left, top, right, bottom
    if world then
      local cx, cy = world_camera(frame, height)
      left, top = cx - 400, cy - 300
      right, bottom = left + 800, top + 600
    else
      for i = 1, n do
        local e = entities[i]
        e.update(e)
      end
    end
    local t2 = clock()
    graphics.origin()
    graphics.clear(0, 0, 0)
    local t3 = clock()
    if world then
      graphics.translate(-left, -top)
      for i = 1, n do
        local e = entities[i]
        local x, y = e.x, e.y
        if x + w > left and x < right and y + h > top and y < bottom then
          draw(image, x, y)
        end
      end
    elseif shape == "circles" or shape == "rings" then
      local mode = shape == "circles" and "fill" or "line"
      graphics.setLineWidth(3)
      for i = 1, n do
        local e = entities[i]
        -- LÖVE strokes a ring about its radius: 10.5 keeps the 3 pixels within radius 12.
        graphics.circle(mode, e.x + 12, e.y + 12, mode == "fill" and 12 or 10.5)
      end
    elseif shape == "lines" then
      graphics.setLineWidth(3)
      local line = graphics.line
      local cos, sin = math.cos, math.sin
      for i = 1, n do
        local e = entities[i]
        local a = e.angle * radians
        local hx, hy = 12 * cos(a) - 4 * sin(a), 12 * sin(a) + 4 * cos(a)
        line(e.x + 12 - hx, e.y + 4 - hy, e.x + 12 + hx, e.y + 4 + hy)
      end
    else
      for i = 1, n do
        local e = entities[i]
        draw(image, e.x + 16, e.y + 16, e.angle * radians, 1, 1, 16, 16)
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
      local uncollected = collectgarbage("count")
      local lua_end = lua_kib_after_collect()
      print(string.format("result impl=%s n=%d frames=%d frame_ms=%.3f update_ns=%.1f " ..
                          "draw_ns=%.1f present_ms=%.3f vmhwm_kib=%d lua_kib_start=%.1f " ..
                          "lua_kib_end=%.1f lua_kib_end_uncollected=%.1f renderer=%s",
                          world and ("love-world" .. (jit_on and "" or "-nojit"))
                            or ((jit_on and "love" or "love-nojit") .. (shape and "-" .. shape or "")),
                          n, frames,
                          sums.frame / frames * 1e3, sums.update / frames / n * 1e9,
                          sums.draw / frames / n * 1e9, sums.present / frames * 1e3,
                          vmhwm_kib(), lua_start, lua_end, uncollected, renderer()))
      io.stdout:flush()
      return 0
    end
  end
end
