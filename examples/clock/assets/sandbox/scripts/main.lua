-- The clock: the same motion at any frame rate. Space slows every frame down by 50 ms.
-- The ship crosses the window at 160 pixels a second, a lap of 2 seconds, whether the frames come
-- thousands a second (presentation that does not wait), 60 a second or 20; each lap prints its time.
local WIDTH = 320
local engine = EngineFactory.new():set_title("clock"):set_width(WIDTH):set_height(240):create()
local SPEED = 160 -- pixels a second

local ship = engine:spawn()
ship.pixmap = "images/ship.avif"
ship.y = 96
-- The position lives in a float of our own: x is an integer, and adding a fraction of a pixel a
-- frame to it would be rounded away (or up) every frame.
local x = 0.0
local lap_started = 0.0
local slow = false

ship:on_update(function(self)
  if engine:is_keypressed(Key.space) then slow = not slow end
  if slow then sleep(50) end -- a heavy frame, the kind a busy game has
  x = x + SPEED * engine:delta()
  if x >= WIDTH then
    x = x - WIDTH
    local now = engine:elapsed()
    print(string.format("lap %s: %.0f s", slow and "with slow frames" or "at full speed",
      now - lap_started))
    lap_started = now
  end
  self.x = x
  self.angle = 90 * engine:elapsed() -- a quarter turn a second, as the clock goes
end)

engine:run()
