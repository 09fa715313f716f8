-- lunette's side of the overlap benchmark: the scene of love/scene.lua as entities, their
-- collisions found by query_pairs (OVERLAP_MODE=query) or by the plain Lua tests (naive, grid).
-- Prints one "result" line: the collision step's mean in milliseconds of processor time (run it
-- with rasterization on the main thread alone, LP_NUM_THREADS=0) and the whole frame's, from the
-- start of one frame to the start of the one "frames" later.
local scene = dofile(os.getenv("OVERLAP_SCENE"))
local mode = os.getenv("OVERLAP_MODE") or "query"
local bullets = tonumber(os.getenv("OVERLAP_BULLETS") or "5000")
local enemies = tonumber(os.getenv("OVERLAP_ENEMIES") or "500")
local frames = tonumber(os.getenv("OVERLAP_FRAMES") or "100")
local warmup = 10
local engine = EngineFactory.new():set_title("overlap"):set_width(scene.width)
  :set_height(scene.height):create()
local s = scene.new(bullets, enemies)
local shown_b, shown_e = {}, {}
for i = 1, bullets do
  local e = engine:spawn()
  e:set_rect(scene.bullet_w, scene.bullet_h)
  e:set_hit_group(1)
  shown_b[i] = e
end
for i = 1, enemies do
  local e = engine:spawn()
  e:set_rect(scene.enemy_w, scene.enemy_h)
  e.red, e.blue = 90, 90
  e:set_hit_group(2)
  shown_e[i] = e
end
local count, collide, hits, started = 0, 0, 0, nil
engine:spawn():on_update(function()
  count = count + 1
  scene.move(s)
  local bx, by, ex, ey = s.bx, s.by, s.ex, s.ey
  for i = 1, bullets do
    local e = shown_b[i]
    e.x, e.y = bx[i], by[i]
  end
  for i = 1, enemies do
    local e = shown_e[i]
    e.x, e.y = ex[i], ey[i]
  end
  local t = os.clock()
  local n
  if mode == "query" then
    n = #engine:query_pairs(1, 2)
  else
    n = scene[mode](s)
  end
  local spent = os.clock() - t
  if count == warmup then
    started = engine:elapsed()
  elseif count > warmup then
    collide, hits = collide + spent, hits + n
  end
  if count == warmup + frames then
    print(string.format("result impl=lunette-%s bullets=%d enemies=%d frames=%d collide_ms=%.3f"
      .. " frame_ms=%.3f hits_per_frame=%.1f", mode, bullets, enemies, frames,
      1000 * collide / frames, 1000 * (engine:elapsed() - started) / frames, hits / frames))
    engine:quit()
  end
end)
engine:run()
