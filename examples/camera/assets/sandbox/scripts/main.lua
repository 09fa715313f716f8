-- A world wider than the window, seen through the camera, under a HUD that stays put. D and A
-- fly the ship along a row of crates and the camera follows it; Z zooms in and out; a click on a
-- crate picks it, wherever the camera stands: camera:to_world turns the pointer's window
-- position into a world position. Entities keep world coordinates throughout.
local engine = EngineFactory.new():set_title("camera"):set_width(320):set_height(240):create()
local camera = engine:camera()
local hud = 10
camera:set_fixed(hud, true)

-- The world: a sky and a ground far wider than the window, and ten crates along the ground.
local sky = engine:spawn()
sky:set_rect(2400, 400)
sky.x, sky.y, sky.layer = -200, -100, -1
sky.red, sky.green, sky.blue = 20, 24, 60
local ground = engine:spawn()
ground:set_rect(2400, 40)
ground.x, ground.y = -200, 174
ground.red, ground.green, ground.blue = 60, 40, 30
local crates = {}
for i = 1, 10 do
  local crate = engine:spawn()
  crate:set_rect(24, 24)
  crate.x, crate.y = 100 + (i - 1) * 180, 150
  crate.red, crate.green, crate.blue = 230, 140, 40
  crates[i] = crate
end

local ship = engine:spawn()
ship.pixmap = "images/ship.avif"
ship.x, ship.y = 60, 100

-- The HUD: in a fixed layer, so it stays in the window's top-left corner.
local bar = engine:spawn()
bar:set_rect(320, 20)
bar.red, bar.green, bar.blue = 10, 10, 10
bar.layer = hud
local score = engine:spawn()
score.text = "crates: 0/10"
score.font_size = 14
score.x, score.y, score.layer = 4, 2, hud

local picked = 0
engine:on_input(function(event)
  if event.kind == Input.mousedown and event.button == MouseButton.left then
    local x, y = camera:to_world(event.x, event.y)
    for i, crate in ipairs(crates) do
      if crate.green ~= 200 and x >= crate.x and x < crate.x + crate.width and y >= crate.y
          and y < crate.y + crate.height then
        crate.red, crate.green, crate.blue = 60, 200, 80
        picked = picked + 1
        score.text = string.format("crates: %d/10", picked)
        print(string.format("picked crate %d at %d, %d", i, math.floor(x), math.floor(y)))
      end
    end
  elseif event.kind == Input.keydown and event.key == Key.z and not event.is_repeat then
    camera.zoom = camera.zoom == 1 and 2 or 1
    print(string.format("zoom %d", camera.zoom))
  end
end)

ship:on_update(function(self)
  local speed = 160 * engine:delta()
  if engine:is_keydown(Key.d) then self.x = self.x + speed end
  if engine:is_keydown(Key.a) then self.x = self.x - speed end
  -- The ship stays 100 pixels left of the view's centre; the ground stays at the same height.
  camera.x, camera.y = self.x + 100, 120
end)

engine:run()
