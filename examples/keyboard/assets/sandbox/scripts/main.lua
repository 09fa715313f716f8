-- Keyboard with edge detection: held keys move the ship, each press of space turns it once.
-- A and D or the arrow keys move it; space turns it round once per press, however long held.
local engine = EngineFactory.new():set_title("keyboard"):set_width(320):set_height(240):create()

local ship = engine:spawn()
ship.pixmap = "images/ship.avif"
ship.x, ship.y = 136, 96

local space_was_down = false
ship:on_update(function(self)
  -- Held: is_keydown is true on every frame the key is down. Keys are read once a frame, so a
  -- tap shorter than a frame can pass unseen. Key names every key (KeyEvent only five).
  if engine:is_keydown(KeyEvent.d) or engine:is_keydown(Key.right) then self.x = self.x + 3 end
  if engine:is_keydown(KeyEvent.a) or engine:is_keydown(Key.left) then self.x = self.x - 3 end
  -- Pressed: down now but not on the frame before, kept by hand here. engine:is_keypressed does
  -- the same and sees taps shorter than a frame too (examples/keys).
  local space = engine:is_keydown(KeyEvent.space)
  if space and not space_was_down then
    self.angle = self.angle + 180
  end
  space_was_down = space
end)

engine:run()
