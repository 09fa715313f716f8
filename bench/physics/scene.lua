-- The physics benchmark's scene, the same for lunette and LÖVE: N dynamic 8 x 8 boxes in a grid
-- of 50 columns that fall into a walled pit 800 pixels wide, 32 pixels a metre, gravity 600
-- pixels/s² down, density 1, friction 0.5. Each frame runs one step of 1/60 s (8 velocity and 3
-- position iterations, Box2D's usual and LÖVE's), then draws every box.
return {
  width = 800, height = 600, scale = 32, gravity = 600, size = 8, columns = 50, spacing = 12,
  -- Boxes in the grid: column c, row r, centre x and y.
  place = function(i)
    local c, r = (i - 1) % 50, math.floor((i - 1) / 50)
    return 100 + 12 * c + (r % 2) * 3, 560 - 12 * r - 20
  end,
}
