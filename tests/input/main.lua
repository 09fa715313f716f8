-- Taps shorter than a frame: the test presses space, the game then sleeps through one long frame
-- while the test taps q, clicks the left button, moves the pointer and turns the wheel; the
-- next frame must see all of it, then the game quits by itself. Beyond the core API the input
-- callback counts each of the three taps of q and the three clicks, which the queries see as one,
-- and the pointer is held, then relative.
local engine = EngineFactory.new():set_title("taps"):set_width(200):set_height(150):create()
local slept = false
local seen = { downs = 0, ups = 0, text = "", clicks = 0, notches = 0 }
engine:on_input(function(event)
  if not slept then return end
  if event.kind == Input.keydown and event.key == Key.q then seen.downs = seen.downs + 1 end
  if event.kind == Input.keyup and event.key == Key.q then seen.ups = seen.ups + 1 end
  if event.kind == Input.textinput then seen.text = seen.text .. event.text end
  if event.kind == Input.mousedown and event.button == MouseButton.left then
    seen.clicks = seen.clicks + 1
  end
  if event.kind == Input.mousewheel then seen.notches = seen.notches + event.y end
end)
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
    print("each: q down", seen.downs, "up", seen.ups, "typed", seen.text, "clicks", seen.clicks,
      "notches", seen.notches)
    engine:set_pointer_grab(true)
    print("grabbed", engine:is_pointer_grabbed())
    engine:set_relative_pointer(true)
    print("relative", engine:is_relative_pointer())
    engine:quit()
  elseif engine:is_keypressed(Key.space) then
    print("sleeping")
    sleep(1500)
    slept = true
  end
end)
engine:run()
print("quit")
