-- The LÖVE peer of lunette's overlap benchmark: the field's size, no vsync, no sound.
function love.conf(t)
  t.identity = "lunette-bench-overlap"
  t.window.title = "love overlap"
  t.window.width = 1280
  t.window.height = 720
  t.window.vsync = 0
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
  t.modules.video = false
end
