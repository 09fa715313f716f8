-- Mixing: sounds that play over one another, and music that loops under them.
local engine = EngineFactory.new():set_title("mixing"):set_width(320):set_height(240):create()

-- The music plays from the first frame and loops until stop_music; 0.4 keeps it under the
-- effects. (A play would cut it off with everything else: play is the one-sound channel.)
engine:play_music("sounds/music.ogg", 0.4)

local comet = engine:spawn()
comet.pixmap = "images/comet.avif"
comet.y = 104
local vx, bounces = 10, 0
local space_was_down, music_on = false, true
comet:on_update(function(self)
  self.x = self.x + vx
  if self.x < 0 or self.x > 320 - self.width then
    vx = -vx
    self.angle = vx > 0 and 0 or 180 -- the image flies to the right; turn it with its path
    bounces = bounces + 1
    -- mix starts a sound over whatever plays, here at 0.6 of its volume: the blips of the next
    -- bounces sound over the boom of every third one instead of cutting it off.
    self:mix("sounds/blip.ogg", 0.6)
    if bounces % 3 == 0 then self:mix("sounds/boom.ogg") end
  end
  local space = engine:is_keydown(KeyEvent.space)
  if space and not space_was_down then -- space stops the music, and starts it again
    if music_on then engine:stop_music() else engine:play_music("sounds/music.ogg", 0.4) end
    music_on = not music_on
  end
  space_was_down = space
end)

engine:run()
