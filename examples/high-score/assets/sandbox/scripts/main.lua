-- High score: the best score of every run, kept in the game's saved files.
-- Space scores a point, Return ends the round. The best is saved the moment it is beaten, so a
-- crash or a kill after that cannot lose it.
Save.set_identity("lunette-high-score") -- the folder of saved files: name it after the game
local best = tonumber(Save.read("best") or "") or 0 -- nil on the first run ever
print("best: " .. best)

local engine = EngineFactory.new():set_title("High score"):set_width(480):set_height(160):create()
local label = engine:spawn()
label.x, label.y = 20, 60
local score = 0
local function show() label.text = string.format("score: %d   best: %d", score, best) end
show()

label:on_update(function()
  if engine:is_keypressed(Key.space) then
    score = score + 1
    print("score: " .. score)
    if score > best then
      best = score
      Save.write("best", tostring(best)) -- a table would be written as text the same way
    end
    show()
  elseif engine:is_keypressed(Key["return"]) then
    print(string.format("round over: %d, best: %d", score, best))
    engine:quit()
  end
end)
engine:run()
