-- Large texts until the budget of all texts is spent: a clear error that pcall catches, the
-- entity keeping what it showed; a text given up makes room again.
local engine = EngineFactory.new():set_title("texts"):set_width(64):set_height(48):create()
local shown = {}
local ok, message
repeat
  local e = engine:spawn()
  e.font_size = 1024
  ok, message = pcall(function() e.text = "WWWWW" end)
  if ok then shown[#shown + 1] = e end
until not ok or #shown == 100
print(#shown, message)
shown[1].text = "WW"
print(pcall(function() shown[2].text = "WWWW" end))
shown[3].text = nil
shown[2].text = "WWWW"
print(shown[2].width > 0)
