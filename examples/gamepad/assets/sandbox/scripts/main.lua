-- A ship flown with a gamepad: the left stick or the d-pad moves it, A fires, and the pad rumbles
-- with each shot where it can. Without a pad, K plugs the keyboard in as a virtual pad: the
-- arrows are the stick and space is A, so the game has one way of reading its controls.
local engine = EngineFactory.new():set_title("gamepad"):set_width(320):set_height(240):create()

local ship = engine:spawn()
ship:set_rect(24, 24)
ship.red, ship.green, ship.blue = 80, 200, 255
local x, y, speed = 148.0, 108.0, 160

local pad      -- the pad flying the ship: the first one connected
local keyboard -- the virtual pad the keyboard drives, once plugged in
local shots = 0

engine:on_input(function(event)
  if event.kind == Input.gamepadadded and not pad then
    pad = event.pad
    print("pad: " .. engine:gamepad_name(pad))
  elseif event.kind == Input.gamepadremoved and event.pad == pad then
    print("pad gone")
    pad = nil
  elseif event.kind == Input.keydown and event.key == Key.k and not keyboard then
    keyboard = engine:attach_virtual_gamepad()
  elseif event.kind == Input.keydown and event.key == Key.escape then
    engine:quit()
  end
end)

local function fire()
  shots = shots + 1
  engine:gamepad_rumble(pad, 0.6, 0.3, 0.1)
  -- The keyboard's pad has motors too: what they run at could shake the screen.
  print(string.format("shot %d, rumble %.1f %.1f", shots, engine:virtual_gamepad_rumble(pad)))
  local shot = engine:spawn()
  shot:set_rect(4, 10)
  shot.red, shot.green, shot.blue = 255, 230, 90
  shot.x, shot.y = ship.x + 10, ship.y - 10
  shot:on_update(function(self)
    self.y = self.y - math.floor(400 * engine:delta() + 0.5)
    if self.y < -10 then engine:destroy(self) end
  end)
end

local function held(key)
  return engine:is_keydown(key) and 1 or 0
end

ship:on_update(function(self)
  if keyboard then
    -- What the keyboard holds becomes the virtual pad's, read back below like any pad's.
    engine:set_virtual_gamepad_axis(keyboard, GamepadAxis.leftx, held(Key.right) - held(Key.left))
    engine:set_virtual_gamepad_axis(keyboard, GamepadAxis.lefty, held(Key.down) - held(Key.up))
    engine:set_virtual_gamepad_button(keyboard, GamepadButton.a, engine:is_keydown(Key.space))
  end
  if not pad then return end
  local dx = engine:gamepad_axis(pad, GamepadAxis.leftx)
  local dy = engine:gamepad_axis(pad, GamepadAxis.lefty)
  if engine:is_gamepad_down(pad, GamepadButton.dpleft) then dx = -1 end
  if engine:is_gamepad_down(pad, GamepadButton.dpright) then dx = 1 end
  if engine:is_gamepad_down(pad, GamepadButton.dpup) then dy = -1 end
  if engine:is_gamepad_down(pad, GamepadButton.dpdown) then dy = 1 end
  x = math.max(0, math.min(296, x + speed * engine:delta() * dx))
  y = math.max(0, math.min(216, y + speed * engine:delta() * dy))
  self.x, self.y = x, y
  if engine:is_gamepad_pressed(pad, GamepadButton.a) then fire() end
end)

ship.x, ship.y = x, y
engine:run()
