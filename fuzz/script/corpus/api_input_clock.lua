-- Beyond the core API: the clock, Key, MouseButton, presses, the mouse and quit, given wrong
-- types and receivers, inside and outside run; quit ends run after three frames, and a later run
-- returns at once.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Key MouseButton
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local members = { "delta", "elapsed", "is_keypressed", "is_keyreleased", "mouse_position",
  "is_mousedown", "is_mousepressed", "is_mousereleased", "mouse_wheel", "quit" }
local values = { nil, true, 0, -1, 1, 5, 255, 256, 2.5, 1.0, 0 / 0, math.huge, math.mininteger,
  2 ^ 32 + 1, "1", "113", "q", "", {}, print, Point.new(1, 2), engine, Key.q, Key["return"],
  MouseButton.x2, KeyEvent }
local frames = 0
engine:spawn():on_update(function()
  frames = frames + 1
  for _, name in ipairs(members) do
    if name ~= "quit" then
      for i = 1, #values + 1 do
        print(pcall(engine[name], engine, values[i]), pcall(engine[name], values[i], values[i]))
      end
    end
  end
  print(engine:delta() >= 0, engine:elapsed() >= 0, engine:mouse_position(), engine:mouse_wheel())
  if frames == 3 then engine:quit() end
end)
print(pcall(function() Key.left = 1 end), pcall(function() MouseButton.left = 2 end))
print(pcall(function() rawset(Key, "left", 1) end), rawget(Key, "left"), Key.left, Key.nope)
for name, code in pairs(Key) do assert(math.type(code) == "integer", name) end
for name, code in pairs(MouseButton) do assert(math.type(code) == "integer", name) end
print(pcall(function() return getmetatable(Key), getmetatable(MouseButton) end))
print(pcall(engine.run, engine), frames)
print(pcall(engine.run, engine), frames)
for i = 1, #values + 1 do print(pcall(engine.quit, values[i])) end
local other = EngineFactory.new():set_width(8):set_height(8)
print(pcall(function() return other:create():quit() end))
print(pcall(function() return Engine.delta(Engine) end), pcall(function() return engine.quit() end))
