-- Star catcher, step 6: a high score that stays.
local WIDTH, HEIGHT = 640, 480
Save.set_identity("star-catcher") -- the folder the game's saved files go to
local best = tonumber(Save.read("best") or "") or 0 -- no file yet on the first run: nil
local engine = EngineFactory.new():set_title("Star catcher"):set_width(WIDTH):set_height(HEIGHT):create()
engine:prefetch({ "images/comet.avif", "sounds/boom.ogg" })

local sky = engine:spawn()
sky.pixmap = "images/sky.avif"

local ship = engine:spawn()
ship.pixmap = "images/ship.avif"
ship.y = HEIGHT - 80

local playing = true
local SPEED = 300 -- pixels a second
local x = (WIDTH - ship.width) / 2 -- the ship's own position, a float
ship.x = x
ship:on_update(function(self)
  if not playing then return end
  local dt = engine:delta() -- the last frame's length in seconds
  if engine:is_keydown(KeyEvent.a) then x = x - SPEED * dt end
  if engine:is_keydown(KeyEvent.d) then x = x + SPEED * dt end
  x = math.max(0, math.min(WIDTH - self.width, x))
  self.x = x
end)

local function near(e, size, distance)
  return math.abs(e.x + size / 2 - (ship.x + 24)) < distance
     and math.abs(e.y + size / 2 - (ship.y + 24)) < distance
end

local score = 0
local shown = engine:spawn() -- a text needs no picture and no font file
local function show() shown.text = "score: " .. score .. "   best: " .. best end
show()
shown.x, shown.y = 10, 10

local star = engine:spawn()
star.pixmap = "images/star.avif"
star.x = math.random(0, WIDTH - star.width)
local star_y = 0.0

star:on_update(function(self)
  if not playing then return end
  local dt = engine:delta()
  star_y = star_y + 180 * dt -- 180 pixels a second
  self.y = star_y
  self.angle = self.angle + 240 * dt -- 240 degrees a second
  local caught = near(self, 64, 40)
  if caught then
    score = score + 1
    if score > best then
      best = score
      Save.write("best", tostring(best)) -- saved at once: a crash later cannot lose it
    end
    show()
    self:play("sounds/chime.ogg")
  end
  if caught or star_y > HEIGHT then
    self.x, star_y = math.random(0, WIDTH - self.width), -self.height
  end
end)

local function launch_comet()
  local comet = engine:spawn()
  comet.pixmap = "images/comet.avif"
  comet.x, comet.y = math.random(0, WIDTH - 32), -32
  comet.angle = 90 -- the picture flies to the right: turn it to fly down
  local y = -32.0
  local speed = 240 + 60 * (score // 5) -- pixels a second, faster as the score grows
  comet:on_update(function(self)
    if not playing then return end
    y = y + speed * engine:delta()
    self.y = y
    if near(self, 32, 28) then
      playing = false
      self:play("sounds/boom.ogg")
      local over = engine:spawn()
      over.font_size = 48
      over.text = "GAME OVER"
      over.red, over.green, over.blue = 255, 80, 80 -- white text, tinted red
      over.x, over.y = (WIDTH - over.width) // 2, 200
    elseif self.y > HEIGHT then
      engine:destroy(self)
    end
  end)
end

local next_comet = 0.7 -- seconds of the game's clock
engine:spawn():on_update(function()
  if playing and engine:elapsed() >= next_comet then
    next_comet = next_comet + 0.7
    launch_comet()
  end
end)

engine:run()
