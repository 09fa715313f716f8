-- LÖVE's side of the overlap benchmark: the same scene and plain Lua tests as lunette's, the
-- boxes drawn as rectangles. Arguments: mode (naive or grid), bullets, enemies, frames, and
-- "nojit" to run LuaJIT's interpreter only.
local scene = love.filesystem.load("scene.lua")()
local mode, bullets, enemies, frames = arg[2] or "grid", tonumber(arg[3] or "5000"),
  tonumber(arg[4] or "500"), tonumber(arg[5] or "100")
local flavour = "jit"
if arg[6] == "nojit" then
  jit.off()
  flavour = "nojit"
end
local warmup = 10
local s = scene.new(bullets, enemies)
local count, collide, hits, started = 0, 0, 0, nil

function love.update()
  count = count + 1
  scene.move(s)
  local t = love.timer.getTime()
  local n = scene[mode](s)
  local spent = love.timer.getTime() - t
  if count == warmup then
    started = love.timer.getTime()
  elseif count > warmup then
    collide, hits = collide + spent, hits + n
  end
  if count == warmup + frames then
    print(string.format("result impl=love-%s-%s bullets=%d enemies=%d frames=%d collide_ms=%.3f"
      .. " frame_ms=%.3f hits_per_frame=%.1f", flavour, mode, bullets, enemies, frames,
      1000 * collide / frames, 1000 * (love.timer.getTime() - started) / frames, hits / frames))
    love.event.quit()
  end
end

function love.draw()
  local g = love.graphics
  g.setColor(1, 1, 1)
  for i = 1, s.nb do g.rectangle("fill", s.bx[i], s.by[i], scene.bullet_w, scene.bullet_h) end
  g.setColor(90 / 255, 1, 90 / 255)
  for i = 1, s.ne do g.rectangle("fill", s.ex[i], s.ey[i], scene.enemy_w, scene.enemy_h) end
end
