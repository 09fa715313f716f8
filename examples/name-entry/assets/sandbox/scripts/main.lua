-- A name-entry field: typed text arrives as Input.textinput events in UTF-8, while Backspace
-- and Return stay keys. Return prints the name and quits.
local engine = EngineFactory.new():set_title("name entry"):set_width(320):set_height(240):create()

local prompt = engine:spawn()
prompt.text = "Your name:"
prompt.x, prompt.y = 20, 80
local field = engine:spawn()
field.x, field.y = 20, 110

local name = ""
local function show()
  field.text = name .. "_"
end
show()

engine:start_text_input() -- on from the start on desktops; a game asks for it where it types
engine:on_input(function(event)
  if event.kind == Input.textinput and utf8.len(name) < 12 then
    name = name .. event.text
    show()
  elseif event.kind == Input.keydown and event.key == Key.backspace and #name > 0 then
    name = name:sub(1, utf8.offset(name, -1) - 1) -- the last character, however many bytes
    show()
  elseif event.kind == Input.keydown and event.key == Key["return"] then
    engine:stop_text_input()
    print("name: " .. name)
    engine:quit()
  end
end)

engine:run()
