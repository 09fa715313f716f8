-- The LÖVE peer of lunette's physics benchmark: an 800x600 window, no vsync, no sound.
function love.conf(t)
  t.identity = "lunette-bench-physics"
  t.window.title = "love physics"
  t.window.width = 800
  t.window.height = 600
  t.window.vsync = 0
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.video = false
end
