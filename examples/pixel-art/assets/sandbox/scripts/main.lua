-- Pixel art: the game is drawn at 320 x 180 and scaled to whatever the window is, by whole
-- numbers only, with each pixel a sharp block and bars around what is left over. R makes the
-- window larger (640 x 360, then 700 x 400), F switches to full screen and back; the mouse
-- reports 320 x 180 positions whatever the window's size.
local engine = EngineFactory.new():set_title("pixel art"):set_width(480):set_height(270)
  :set_resizable(true):create()
engine:set_logical_size(320, 180)
engine:set_integer_scale(true)
engine:set_filter(Filter.nearest)

local sky = engine:spawn()
sky:set_rect(320, 180)
sky.red, sky.green, sky.blue = 40, 60, 120
local ground = engine:spawn()
ground:set_rect(320, 30)
ground.y = 150
ground.red, ground.green, ground.blue = 70, 150, 60
-- A block of four pixels at (10, 10): scaled, each logical pixel stays one sharp square.
local marker = engine:spawn()
marker:set_rect(4, 4)
marker.x, marker.y = 10, 10
marker.red, marker.green, marker.blue = 250, 220, 60
local ship = engine:spawn()
ship.pixmap = "images/ship.avif"
ship.x, ship.y = 144, 110

local sizes = { { 640, 360 }, { 700, 400 } }
local next_size = 1
engine:on_input(function(event)
  if event.kind == Input.resized then
    print(string.format("resized %d %d", event.width, event.height))
  elseif event.kind == Input.keydown and not event.is_repeat then
    if event.key == Key.r and sizes[next_size] then
      engine:set_window_size(sizes[next_size][1], sizes[next_size][2])
      next_size = next_size + 1
    elseif event.key == Key.f then
      engine:set_fullscreen(not engine:is_fullscreen())
      print("fullscreen " .. tostring(engine:is_fullscreen()))
    end
  elseif event.kind == Input.mousedown then
    print(string.format("click at %d, %d of 320 x 180", event.x, event.y))
  end
end)

engine:run()
