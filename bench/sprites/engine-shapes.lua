-- The sprite scene drawn as shapes instead of the image: N entities, each its own update closure
-- (mover.lua), every one a filled circle of radius 12, a ring of radius 12 and 3 thick, or a line
-- 24 across and 8 down, 3 thick, as SHAPE says ("circles", "rings" or "lines"; the benchmark
-- program passes it in the environment variable BENCH_SHAPE). bench/sprites/love draws the same
-- with love.graphics.circle and line.
local shape = os.getenv("BENCH_SHAPE") or "circles"
for i = 1, N do
  local e = engine:spawn()
  if shape == "circles" then
    e:set_circle(12)
  elseif shape == "rings" then
    e:set_circle(12, 3)
  else
    e:set_line(24, 8, 3)
  end
  local x, y, dx = place(i)
  e.x = x
  e.y = y
  e:on_update(mover(dx))
end
