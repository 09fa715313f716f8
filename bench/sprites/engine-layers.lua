-- The sprite scene in four layers and as many tints: N entities sharing one image, each with a
-- colour of its own and a layer from -1 to 2 that spawn order does not follow, so the draw pass
-- goes through the layer order. No layer changes while it runs: no frame sorts.
for i = 1, N do
  local e = engine:spawn()
  e.pixmap = IMAGE
  local x, y, dx = place(i)
  e.x = x
  e.y = y
  e.layer = (i * 7) % 4 - 1
  e.red, e.green, e.blue = 128 + i % 128, 255 - i % 100, 64 + i % 192
  e:on_update(mover(dx))
end
