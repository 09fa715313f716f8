-- The mouse: the ship follows the pointer, a left click blips, the wheel turns the ship.
-- mouse_position is in window pixels; is_mousepressed sees every click, even one shorter than a
-- frame; mouse_wheel tells the notches turned since the last frame.
local engine = EngineFactory.new():set_title("mouse"):set_width(320):set_height(240):create()
engine:prefetch({ "sounds/blip.ogg" })

local ship = engine:spawn()
ship.pixmap = "images/ship.avif"

ship:on_update(function(self)
  local x, y = engine:mouse_position()
  self.x, self.y = x - self.width // 2, y - self.height // 2
  if engine:is_mousepressed(MouseButton.left) then
    self:play("sounds/blip.ogg")
    print(string.format("click at %d, %d", x, y))
  end
  if engine:is_mousedown(MouseButton.right) then self.alpha = 96 else self.alpha = 255 end
  local _, turns = engine:mouse_wheel()
  if turns ~= 0 then
    self.angle = (self.angle + 15 * turns) % 360
    print(string.format("angle %d", self.angle))
  end
end)

engine:run()
