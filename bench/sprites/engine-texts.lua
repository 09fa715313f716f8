-- N text entities in the default font whose text changes every frame, as a score or a timer
-- does: each frame draws every text anew. The frame counts of all of them differ.
for i = 1, N do
  local e = engine:spawn()
  local x, y = place(i)
  e.x = x
  e.y = y
  e.font_size = 16 + i % 3 * 4
  local frame = i * 1000
  e:on_update(function(self)
    frame = frame + 1
    self.text = "Score " .. frame
  end)
end
