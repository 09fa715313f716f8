-- push_input with a scan code no SDL_Scancode has: it reads as 0, never as an invalid enum.
-- luacheck: globals EngineFactory Engine Input Key
local engine = EngineFactory.new():set_title("fuzz"):set_width(64):set_height(48):create()
engine:on_input(function(event) print(event.kind, event.scancode) end)
engine:push_input({ kind = Input.keydown, key = Key.right, scancode = 1073741903 })
engine:push_input({ kind = Input.keyup, scancode = -1 })
engine:spawn():on_update(function() engine:quit() end)
engine:run()
