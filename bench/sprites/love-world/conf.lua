-- The LÖVE peer of lunette's world benchmark: an 800x600 window, no vsync, no sound.
function love.conf(t)
  t.identity = "lunette-bench-world"
  t.window.title = "love world"
  t.window.width = 800
  t.window.height = 600
  t.window.vsync = 0
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
  t.modules.video = false
end
