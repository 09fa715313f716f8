-- Taps shorter than a frame: the test presses space, the game then sleeps through one long frame
-- while the test taps q, clicks the left button, moves the pointer and turns the wheel; the
-- next frame must see all of it, then the game quits by itself.
local engine = EngineFactory.new():set_title("taps"):set_width(200):set_height(150):create()
local slept = false
engine:spawn():on_update(function()
  if slept then
    local x, y = engine:mouse_position()
    local dx, dy = engine:mouse_wheel()
    print("q pressed", engine:is_keypressed(Key.q), "released", engine:is_keyreleased(Key.q),
      "held", engine:is_keydown(Key.q))
    print("left pressed", engine:is_mousepressed(MouseButton.left), "released",
      engine:is_mousereleased(MouseButton.left), "held", engine:is_mousedown(MouseButton.left))
    print("pointer", x, y, "wheel", dx, dy)
    print("delta after the sleep", engine:delta())
    engine:quit()
  elseif engine:is_keypressed(Key.space) then
    print("sleeping")
    sleep(1500)
    slept = true
  end
end)
engine:run()
print("quit")
