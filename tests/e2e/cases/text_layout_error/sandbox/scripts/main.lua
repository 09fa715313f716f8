-- A wrapped, right-to-left text; a layout change that fails, caught, keeps the text as it was;
-- then one uncaught ends the program with its message.
local engine = EngineFactory.new():set_title("layout"):set_width(64):set_height(48):create()
local line = engine:spawn()
line.wrap = 120
line.align = TextAlign.right
line.text = "שלום עולם, hello world"
print(line.width, line.height > 0)
local ok, message = pcall(function() line.script = "Hebrew" end)
print(ok, message)
print(line.script, line.wrap, line.align == TextAlign.right)
line.line_spacing = 0 / 0
print("not reached")
