-- Text: a title, a score that counts up and centres itself, and lives drawn as hearts.
local engine = EngineFactory.new():set_title("text"):set_width(320):set_height(240):create()

-- A text entity needs no font file: without `font` it uses the default font (DejaVu Sans).
local title = engine:spawn()
title.font_size = 32
title.text = "Comet Run\npress space" -- "\n" starts a new line
title.x = (320 - title.width) // 2 -- width and height are the text's drawn size
title.y = 30

-- Assigning the same text again costs nothing; only a change draws the text anew.
local score, points = engine:spawn(), 0
score.y = 130
score:on_update(function(self)
  points = points + 1
  self.text = string.format("Score: %d", points // 10)
  self.x = (320 - self.width) // 2
end)

-- Any character of the font, in any colour: red, green and blue multiply the white text.
local lives = engine:spawn()
lives.font_size = 48
lives.text = "\u{2665}\u{2665}\u{2665}" -- three hearts
lives.green, lives.blue = 48, 80
lives.x, lives.y = (320 - lives.width) // 2, 170

engine:run()
