-- Star catcher, step 5: comets to dodge, and the end of the game.
local WIDTH, HEIGHT = 640, 480
local engine = EngineFactory.new():set_title("Star catcher"):set_width(WIDTH):set_height(HEIGHT):create()
engine:prefetch({ "images/comet.avif", "images/words/game-over.avif", "sounds/boom.ogg" })

local sky = engine:spawn()
sky.pixmap = "images/sky.avif"

local ship = engine:spawn()
ship.pixmap = "images/ship.avif"
ship.x = (WIDTH - ship.width) // 2
ship.y = HEIGHT - 80

local playing = true
ship:on_update(function(self)
  if not playing then return end
  if engine:is_keydown(KeyEvent.a) then self.x = self.x - 5 end
  if engine:is_keydown(KeyEvent.d) then self.x = self.x + 5 end
  self.x = math.max(0, math.min(WIDTH - self.width, self.x))
end)

local function near(e, size, distance)
  return math.abs(e.x + size / 2 - (ship.x + 24)) < distance
     and math.abs(e.y + size / 2 - (ship.y + 24)) < distance
end

local score = 0
local star = engine:spawn()
star.pixmap = "images/star.avif"
star.x = math.random(0, WIDTH - star.width)

star:on_update(function(self)
  if not playing then return end
  self.y = self.y + 3
  self.angle = self.angle + 4
  local caught = near(self, 64, 40)
  if caught then
    score = score + 1
    print("score: " .. score)
    self:play("sounds/chime.ogg")
  end
  if caught or self.y > HEIGHT then
    self.x, self.y = math.random(0, WIDTH - self.width), -self.height
  end
end)

local function launch_comet()
  local comet = engine:spawn()
  comet.pixmap = "images/comet.avif"
  comet.x, comet.y = math.random(0, WIDTH - 32), -32
  comet.angle = 90 -- the picture flies to the right: turn it to fly down
  local speed = 4 + score // 5
  comet:on_update(function(self)
    if not playing then return end
    self.y = self.y + speed
    if near(self, 32, 28) then
      playing = false
      self:play("sounds/boom.ogg")
      print("game over, score: " .. score)
      local over = engine:spawn()
      over.pixmap = "images/words/game-over.avif"
      over.x, over.y = (WIDTH - over.width) // 2, 200
    elseif self.y > HEIGHT then
      engine:destroy(self)
    end
  end)
end

local frames = 0
engine:spawn():on_update(function()
  frames = frames + 1
  if playing and frames % 40 == 0 then launch_comet() end
end)

engine:run()
