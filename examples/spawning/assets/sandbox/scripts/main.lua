-- Spawning and destroying during play: a heart sends out comets that destroy themselves.
-- One leaves every half second and is destroyed once it has flown off the window.
local engine = EngineFactory.new():set_title("spawning"):set_width(320):set_height(240):create()

local function launch(y)
  local comet = engine:spawn() -- joins the game at once; it is updated later in this very frame
  comet.pixmap = "images/comet.avif"
  comet.x, comet.y = 40, y
  comet:on_update(function(self)
    self.x = self.x + 4
    if self.x > 320 then
      engine:destroy(self) -- no more updates or drawing; safe from inside its own callback
    end
  end)
  -- Nothing here keeps `comet`, and the callback uses `self`, so once destroyed the entity is
  -- freed when Lua collects it, which run() lets happen a step every frame: lunette then prints
  -- "entity::~entity(), id: TODO".
end

local heart = engine:spawn()
heart.pixmap = "images/heart.avif"
heart.x, heart.y = 8, 109
local frame = 0
heart:on_update(function()
  frame = frame + 1
  if frame % 30 == 0 then
    launch(40 + (frame // 30 % 5) * 36)
  end
end)

engine:run()
