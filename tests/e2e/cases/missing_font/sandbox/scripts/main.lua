-- A font that is not in the tree: the tree's top-level names on standard output, as for every
-- file that cannot be opened, then the error; caught once, then uncaught.
local engine = EngineFactory.new():set_title("font"):set_width(64):set_height(48):create()
local label = engine:spawn()
label.text = "kept"
local ok, message = pcall(function() label.font = "fonts/none.ttf" end)
print(ok, message)
print(label.text, label.font)
label.font_size = 12
label.font = "fonts/missing.ttf"
print("not reached")
