-- World text: a wrapped, centred dialogue box, titles in Arabic and Hebrew, Devanagari and emoji.
local engine = EngineFactory.new():set_title("world text"):set_width(480):set_height(320):create()

-- Right-to-left text reads right to left, and Arabic letters join: nothing to set for it.
local function title(text, y)
  local t = engine:spawn()
  t.font_size = 30
  t.text = text
  t.x, t.y = (480 - t.width) // 2, y
  return t
end
title("مرحبا بالعالم", 8) -- "hello, world" in Arabic
title("שלום עולם", 52) -- and in Hebrew

-- A dialogue box: the text wrapped to 360 pixels and each line centred in them.
local box = engine:spawn()
box:set_rect(380, 100)
box.red, box.green, box.blue = 30, 40, 110
box.x, box.y = 50, 100
local words = engine:spawn()
words.layer = 1 -- over the box
words.font_size = 18
words.wrap = 360 -- width is now 360, whatever the lines
words.align = TextAlign.center
words.text = "The lighthouse keeper looks up from his lamp: the comets come back every winter. Ask."
words.green, words.blue = 230, 120 -- yellow
words.x, words.y = 60, 110

-- Devanagari in a font that has it, with its conjuncts and vowel signs in place.
local hindi = engine:spawn()
hindi.font = "fonts/Lohit-Devanagari.ttf"
hindi.font_size = 28
hindi.text = "नमस्ते दुनिया" -- "hello, world" in Hindi
hindi.x, hindi.y = (480 - hindi.width) // 2, 210

-- Colour emoji: a bitmap font, scaled to font_size, in its own colours.
local faces = engine:spawn()
faces.font = "fonts/NotoColorEmoji.ttf"
faces.font_size = 40
faces.text = "😀 👍🏽 👨‍👩‍👧 🌍"
faces.x, faces.y = (480 - faces.width) // 2, 262

engine:run()
