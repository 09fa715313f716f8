-- lunette's side of the motion benchmark, run by the lunette binary as a game's main script
-- (tools/bench-motion lays out the tree). BENCH_SCENE is "movers" (BENCH_N native movers that
-- move and turn, no callback) or "particles" (10 emitters); BENCH_FRAMES frames are timed after
-- a warm-up of a second and a half.
local scene = os.getenv("BENCH_SCENE") or "movers"
local n = tonumber(os.getenv("BENCH_N") or "20000")
local frames = tonumber(os.getenv("BENCH_FRAMES") or "150")
dofile("../assets/sandbox/scripts/common.lua")

local engine = EngineFactory.new():set_title("lunette motion"):set_width(800):set_height(600):create()
if scene == "movers" then
  for i = 1, n do
    local e = engine:spawn()
    e.pixmap = "sprite.avif"
    local x, y, speed, turn = mover_place(i)
    e.x, e.y = x, y
    e:set_velocity(speed, 0)
    e:set_rate(Property.angle, turn)
  end
else
  n = EMITTERS * PER_EMITTER
  for i = 1, EMITTERS do
    local e = engine:spawn()
    e.x, e.y = emitter_place(i)
    e:set_emitter {
      image = "sprite.avif", rate = PER_EMITTER / LIFE, max = PER_EMITTER, life = LIFE,
      speed = { 50, 150 }, spin = { -90, 90 }, sizes = { 0.25, 0.125 },
      colours = { { 255, 255, 255, 255 }, { 255, 128, 0, 0 } },
    }
  end
end

local counted, start_wall, start_cpu = 0, nil, nil
engine:spawn():on_update(function()
  if not start_wall then
    if engine:elapsed() >= 1.5 then
      start_wall, start_cpu = engine:elapsed(), thread_cpu_ns()
    end
    return
  end
  counted = counted + 1
  if counted == frames then
    result("lunette", scene, n, frames, engine:elapsed() - start_wall, thread_cpu_ns() - start_cpu)
    engine:quit()
  end
end)
engine:run()
