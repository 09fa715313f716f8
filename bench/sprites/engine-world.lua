-- The world scene on lunette (world.lua): N entities sharing one image, fixed in the world, and
-- a camera whose view holds about 2,000 of them, moving every frame. The first entity moves the
-- camera; none other has an update callback. The entities out of view cost no draw call.
local height = math.ceil(N / WORLD_COLUMNS) * WORLD_STEP
local camera = engine:camera()
local frame = 0
for i = 1, N do
  local e = engine:spawn()
  e.pixmap = IMAGE
  e.x, e.y = world_place(i)
  if i == 1 then
    e:on_update(function()
      frame = frame + 1
      camera.x, camera.y = world_camera(frame, height)
    end)
  end
end
