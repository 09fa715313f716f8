-- A text in the default font shows; a damaged font file in the tree ends the program clearly.
local engine = EngineFactory.new():set_title("font"):set_width(64):set_height(48):create()
local score = engine:spawn()
score.text = "0"
print(score.width > 0, score.height > 0)
score.font = "fonts/broken.ttf"
print("not reached")
