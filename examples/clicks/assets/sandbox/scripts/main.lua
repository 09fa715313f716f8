-- Every click and key as it happens: engine:on_input hands the game each event in order, so
-- twenty clicks within one frame are twenty, where is_mousepressed would say one `true`.
local engine = EngineFactory.new():set_title("clicks"):set_width(320):set_height(240):create()

local clicks = 0
local counter = engine:spawn()
counter.font_size = 32
counter.text = "0"

engine:on_input(function(event)
  if event.kind == Input.mousedown and event.button == MouseButton.left then
    clicks = clicks + 1
    counter.text = tostring(clicks)
    counter.x, counter.y = event.x, event.y -- where this very click was
  elseif event.kind == Input.keydown and not event.is_repeat then
    if event.key == Key.space then
      print(string.format("%d clicks", clicks))
    elseif event.key == Key.escape then
      engine:quit()
    end
  end
end)

engine:run()
