-- The world scene shared by lunette's and LÖVE's world benchmarks: N entities on a jittered grid
-- over a world about seven windows wide and seven high, so that an 800 x 600 view holds about
-- 2,000 of 100,000 wherever it stands, and the path of the view's centre, which crosses the world
-- and comes back. Valid Lua 5.4 and LuaJIT alike.

-- Grid steps of about 15.5 pixels: 800 / 15.5 * 600 / 15.5 is 2,000 in view.
WORLD_COLUMNS = 400
WORLD_STEP = 15.5
WORLD_WIDTH = WORLD_COLUMNS * WORLD_STEP

-- Top-left corner of entity i (1-based), in whole pixels.
function world_place(i)
  local column = (i - 1) % WORLD_COLUMNS
  local row = (i - 1 - column) / WORLD_COLUMNS
  return math.floor(column * WORLD_STEP + (i * 37) % 7), math.floor(row * WORLD_STEP + (i * 53) % 7)
end

-- The view's centre in frame f: back and forth across the world, and down and up more slowly,
-- always a whole view inside it. `height` is the world's height for the N entities.
function world_camera(f, height)
  local function bounce(t, low, high)
    local span = high - low
    local p = t % (2 * span)
    return low + (p < span and p or 2 * span - p)
  end
  return bounce(f * 23, 400, WORLD_WIDTH - 400), bounce(f * 11, 300, height - 300)
end
