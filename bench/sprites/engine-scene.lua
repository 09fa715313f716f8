-- The lunette sprite scene: N entities spawned through the engine's script API, sharing one
-- image, each with its own update closure. The benchmark program sets the globals `engine`, `N`
-- and `IMAGE` and has loaded mover.lua before running this.
for i = 1, N do
  local e = engine:spawn()
  e.pixmap = IMAGE
  local x, y, dx = place(i)
  e.x = x
  e.y = y
  e:on_update(mover(dx))
end
