-- Sound: a comet that blips at every wall it bounces off, and a chime for each press of space.
local engine = EngineFactory.new():set_title("sound"):set_width(320):set_height(240):create()

local comet = engine:spawn()
comet.pixmap = "images/comet.avif"
comet.y = 104
local vx = 4
local space_was_down = false
comet:on_update(function(self)
  self.x = self.x + vx
  if self.x < 0 or self.x > 320 - self.width then
    vx = -vx
    self.angle = vx > 0 and 0 or 180 -- the image flies to the right; turn it with its path
    -- The first play of a name loads the file; later ones reuse it. There is one channel:
    -- a new sound cuts off the one still playing.
    self:play("sounds/blip.ogg")
  end
  local space = engine:is_keydown(KeyEvent.space)
  if space and not space_was_down then
    self:play("sounds/chime.ogg") -- any entity can play, with or without an image
  end
  space_was_down = space
end)

engine:run()
