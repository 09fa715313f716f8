-- Keys by name: arrows fly, shift hurries, return turns once per press, escape quits.
-- Every key has a name in Key (Key.left, Key.lshift, Key["return"], Key.f1...). is_keydown tells
-- what is held; is_keypressed what went down since the last frame, a tap or a repeat-free press.
local engine = EngineFactory.new():set_title("keys"):set_width(320):set_height(240):create()

local ship = engine:spawn()
ship.pixmap = "images/ship.avif"
local x, y = 136.0, 96.0
ship.x, ship.y = x, y

local function axis(minus, plus)
  return (engine:is_keydown(plus) and 1 or 0) - (engine:is_keydown(minus) and 1 or 0)
end

ship:on_update(function(self)
  -- Held: every frame the keys are down, moving by the clock.
  local speed = (engine:is_keydown(Key.lshift) or engine:is_keydown(Key.rshift)) and 240 or 120
  x = x + speed * engine:delta() * axis(Key.left, Key.right)
  y = y + speed * engine:delta() * axis(Key.up, Key.down)
  self.x, self.y = x, y
  -- Pressed: in the frame after it went down, however short the tap; two taps within one frame
  -- are one (examples/clicks counts every one).
  if engine:is_keypressed(Key["return"]) then
    self.angle = (self.angle + 90) % 360
    print(string.format("turned to %d", self.angle))
  end
  if engine:is_keypressed(Key.f1) then print("arrows fly, shift hurries, return turns, escape quits") end
  if engine:is_keyreleased(Key.escape) then
    print("bye")
    engine:quit() -- run returns at the end of this frame, as if the window were closed
  end
end)

engine:run()
