-- Rectangles, circles, lines and colour: a wall of bricks in a frame, a paddle, a round ball, a
-- target and a turning hand, without a single image file, and an image tinted and scaled.
local engine = EngineFactory.new():set_title("shapes"):set_width(320):set_height(240):create()

-- set_rect(width, height) makes an entity a filled rectangle in its colour.
local colours = { { 230, 60, 60 }, { 240, 160, 40 }, { 80, 200, 90 }, { 60, 130, 230 } }
for row, colour in ipairs(colours) do
  for column = 0, 7 do
    local brick = engine:spawn()
    brick:set_rect(36, 12)
    brick.red, brick.green, brick.blue = colour[1], colour[2], colour[3]
    brick.x, brick.y = 4 + 39 * column, 10 + 16 * (row - 1)
  end
end

local paddle = engine:spawn()
paddle:set_rect(60, 8)
paddle.x, paddle.y = 130, 220
-- set_rect(width, height, thickness) draws only the rectangle's outline, inside its edges.
local frame = engine:spawn()
frame:set_rect(320, 240, 2)
frame.red, frame.green, frame.blue = 128, 128, 255

-- set_circle(radius) is a filled circle whose box has its top-left corner at x, y;
-- set_circle(radius, thickness) a ring.
local ball = engine:spawn()
ball:set_circle(4)
ball.red, ball.green, ball.blue = 255, 240, 120
local bx, by, vx, vy = 156, 150, 2, -2
ball:on_update(function(self)
  bx, by = bx + vx, by + vy
  if bx < 0 or bx > 312 then vx = -vx end
  if by < 80 or by > 212 then vy = -vy end
  self.x, self.y = bx, by
  paddle.x = math.max(0, math.min(260, bx - 26)) -- the paddle follows the ball
end)

local ring = engine:spawn()
ring:set_circle(20, 4)
ring.x, ring.y = 20, 130 -- centred on (40, 150)
ring.green, ring.blue = 90, 90
local bull = engine:spawn()
bull:set_circle(8)
bull.x, bull.y = 32, 142
bull.blue = 0
bull:on_update(function(self) self.scale = 1 + 0.25 * math.sin(engine:elapsed() * 3) end)

-- set_line(dx, dy, thickness) runs from x, y to x + dx, y + dy; it turns about its middle.
local hand = engine:spawn()
hand:set_line(0, 60, 6)
hand.x, hand.y = 275, 110 -- its middle is (275, 140)
hand.red, hand.blue = 60, 60
hand:on_update(function(self) self.angle = self.angle + 2 end)

-- A tint multiplies an image's colours; scale grows it about its centre, where it also turns.
local star = engine:spawn()
star.pixmap = "images/star.avif"
star.x, star.y = 128, 100
star.red, star.green, star.blue = 120, 255, 255 -- the golden star turns green-white
star:on_update(function(self)
  self.angle = self.angle + 1
  self.scale = 1.25 + 0.5 * math.sin(self.angle / 20)
end)

engine:run()
