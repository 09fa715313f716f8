-- Reading errors with a traceback: xpcall(engine.run, debug.traceback, engine) names the line.
-- Press space and the ship asks for an image that is not there; the report names the line and
-- the calls that led to it.
local engine = EngineFactory.new():set_title("traceback"):set_width(320):set_height(240):create()

local ship = engine:spawn()
ship.pixmap = "images/ship.avif"
ship.x, ship.y = 136, 96

local function repaint(entity)
  entity.pixmap = "images/ship-red.avif" -- no such file: the load fails here
end

ship:on_update(function(self)
  if engine:is_keydown(KeyEvent.space) then
    repaint(self)
  end
end)

-- A failed load says what failed but not where; debug.traceback adds the script's lines, from
-- the failing one out to this call. error(message, 0) then ends the program with that text.
local ok, message = xpcall(engine.run, debug.traceback, engine)
if not ok then
  error(message, 0)
end
