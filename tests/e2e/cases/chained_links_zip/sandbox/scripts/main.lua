local engine = EngineFactory.new():set_title("chained links"):create()
local speaker = engine:spawn()
for _, try in ipairs({
  function() speaker:play("sounds/links_27000.ogg") end,
  function() speaker:mix("sounds/links_27000.ogg") end,
  function() engine:play_music("sounds/links_27000.ogg") end,
}) do
  print(select(2, pcall(try)))
end
speaker:mix("sounds/links_256.ogg")
engine:play_music("sounds/links_256.ogg")
print("256 links play")
