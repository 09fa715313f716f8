-- The overlap benchmark's scene and its collision tests in plain Lua, shared by lunette's script
-- (bench/overlap/main.lua) and LÖVE's (bench/overlap/love/main.lua): bullets and enemies on
-- integer positions, moving and wrapping around a 1280 x 720 field, every bullet tested against
-- every enemy as axis-aligned boxes, either pair by pair or through a grid of cells.
local scene = { width = 1280, height = 720, bullet_w = 4, bullet_h = 8, enemy_w = 32,
  enemy_h = 32 }

function scene.new(bullets, enemies)
  local s = { bx = {}, by = {}, bvx = {}, bvy = {}, ex = {}, ey = {}, evx = {}, nb = bullets,
    ne = enemies }
  -- Exact in LuaJIT's doubles as in Lua 5.4's integers: the same scene in both.
  local seed = 12345
  local function random(n)
    seed = seed * 16807 % 2147483647
    return seed % n
  end
  for i = 1, bullets do
    s.bx[i], s.by[i] = random(scene.width), random(scene.height)
    s.bvx[i], s.bvy[i] = random(7) - 3, -1 - random(6)
  end
  for i = 1, enemies do
    s.ex[i], s.ey[i] = random(scene.width), random(scene.height)
    s.evx[i] = random(5) - 2
  end
  return s
end

function scene.move(s)
  local w, h = scene.width, scene.height
  local bx, by, bvx, bvy = s.bx, s.by, s.bvx, s.bvy
  for i = 1, s.nb do
    bx[i] = (bx[i] + bvx[i]) % w
    by[i] = (by[i] + bvy[i]) % h
  end
  local ex, evx = s.ex, s.evx
  for i = 1, s.ne do
    ex[i] = (ex[i] + evx[i]) % w
  end
end

-- Pairs whose insides share area, counted.
function scene.naive(s)
  local bw, bh, ew, eh = scene.bullet_w, scene.bullet_h, scene.enemy_w, scene.enemy_h
  local bx, by, ex, ey = s.bx, s.by, s.ex, s.ey
  local hits = 0
  for i = 1, s.nb do
    local x, y = bx[i], by[i]
    for j = 1, s.ne do
      local x2, y2 = ex[j], ey[j]
      if x < x2 + ew and x2 < x + bw and y < y2 + eh and y2 < y + bh then hits = hits + 1 end
    end
  end
  return hits
end

-- The same count through a grid of 64-pixel cells, remade each frame, each enemy in every cell
-- it covers and each pair counted once.
function scene.grid(s)
  local bw, bh, ew, eh = scene.bullet_w, scene.bullet_h, scene.enemy_w, scene.enemy_h
  local bx, by, ex, ey = s.bx, s.by, s.ex, s.ey
  local cells = {}
  local floor = math.floor
  for j = 1, s.ne do
    local x, y = ex[j], ey[j]
    for cy = floor(y / 64), floor((y + eh - 1) / 64) do
      for cx = floor(x / 64), floor((x + ew - 1) / 64) do
        local key = cy * 65536 + cx
        local list = cells[key]
        if not list then
          list = {}
          cells[key] = list
        end
        list[#list + 1] = j
      end
    end
  end
  local hits = 0
  for i = 1, s.nb do
    local x, y = bx[i], by[i]
    local seen = nil
    for cy = floor(y / 64), floor((y + bh - 1) / 64) do
      for cx = floor(x / 64), floor((x + bw - 1) / 64) do
        local list = cells[cy * 65536 + cx]
        if list then
          for k = 1, #list do
            local j = list[k]
            local x2, y2 = ex[j], ey[j]
            if x < x2 + ew and x2 < x + bw and y < y2 + eh and y2 < y + bh then
              seen = seen or {}
              if not seen[j] then
                seen[j] = true
                hits = hits + 1
              end
            end
          end
        end
      end
    end
  end
  return hits
end

return scene
