-- Sprites, turning and fading: a planet that turns and a star that fades in and out.
local engine = EngineFactory.new():set_title("sprites"):set_width(320):set_height(240):create()

-- An entity shows nothing until it has a pixmap: the file name of an image in the asset tree.
local planet = engine:spawn()
planet.pixmap = "images/planet.avif"
planet.x, planet.y = 40, 72 -- the image's top-left corner, in window pixels
planet:on_update(function(self)
  self.angle = self.angle + 1 -- degrees, clockwise about the image's centre, every frame
end)

local star = engine:spawn() -- spawned later, so drawn on top of the planet where they overlap
star.pixmap = "images/star.avif"
star.x = 320 - 40 - star.width -- width and height are the image's, once it has one
star.y = (240 - star.height) // 2
local frame = 0
star:on_update(function(self)
  frame = frame + 1
  -- alpha runs from 0 (clear) to 255 (opaque). It wraps rather than clamps (256 is 0 again),
  -- so keep it in range yourself.
  self.alpha = math.floor(127.5 + 127.5 * math.sin(frame / 20))
end)

engine:run() -- until the window is closed
