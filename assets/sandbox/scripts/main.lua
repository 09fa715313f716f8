-- lunette sandbox: fly the ship with W/A/S/D, press space to fire a blip.
-- File names are paths inside assets/sandbox. An entity's x/y is its top-left corner, its angle
-- turns it clockwise about its centre, in degrees, and its alpha runs from 0 (clear) to 255.

local WIDTH, HEIGHT = 800, 600

local engine = EngineFactory.new()
  :set_title("lunette sandbox")
  :set_width(WIDTH)
  :set_height(HEIGHT)
  :set_fullscreen(false)
  :create()

-- Files needed only later: once running, the engine loads one of them per frame, so the first
-- comet and the first blip don't wait for the disk.
engine:prefetch({ "images/comet.avif", "sounds/blip.ogg" })

-- Entities are drawn in the order they were spawned: the sky first, comets last.
local function sprite(image, x, y)
  local e = engine:spawn()
  e.pixmap = image
  e.x, e.y = x, y
  return e
end

sprite("images/sky.avif", 0, 0)

-- A planet that turns slowly.
sprite("images/planet.avif", 640, 40):on_update(function(self)
  self.angle = self.angle + 0.1
end)

-- Stars that spin and twinkle, each to its own rhythm.
for i, spot in ipairs({ Point.new(80, 70), Point.new(430, 150), Point.new(200, 320) }) do
  local frame = 40 * i
  sprite("images/star.avif", spot.x, spot.y):on_update(function(self)
    frame = frame + 1
    self.angle = frame * 0.5 * i
    self.alpha = 150 + math.floor(105 * math.sin(frame / (15 + 10 * i)))
  end)
end

-- The player. Keys are polled every frame; the blip plays on the frame space goes down, once
-- per press however long it is held.
local SPEED = 4
local start = Point.new((WIDTH - 48) // 2, HEIGHT - 120)
local space_was_down = false
sprite("images/ship.avif", start.x, start.y):on_update(function(self)
  local dx, dy = 0, 0
  if engine:is_keydown(KeyEvent.a) then dx = dx - SPEED end
  if engine:is_keydown(KeyEvent.d) then dx = dx + SPEED end
  if engine:is_keydown(KeyEvent.w) then dy = dy - SPEED end
  if engine:is_keydown(KeyEvent.s) then dy = dy + SPEED end
  self.x = math.max(0, math.min(WIDTH - self.width, self.x + dx))
  self.y = math.max(0, math.min(HEIGHT - self.height, self.y + dy))
  self.angle = 3 * dx -- bank into the turn

  local space = engine:is_keydown(KeyEvent.space)
  if space and not space_was_down then
    self:play("sounds/blip.ogg")
  end
  space_was_down = space
end)

-- A comet from the left edge that removes itself once it has left the screen. Its callback
-- uses `self`, not the local `comet`: a callback holding its own entity would keep it alive.
local function launch_comet()
  local from = Point.new(-32, math.random(10, 120))
  local x, y = from.x, from.y
  local vx, vy = math.random(5, 8), math.random(0, 10) / 20
  local comet = sprite("images/comet.avif", x, y)
  comet.angle = math.deg(math.atan(vy, vx))
  comet:on_update(function(self)
    x, y = x + vx, y + vy
    self.x, self.y = x, y
    if x > WIDTH then
      engine:destroy(self)
    end
  end)
end

-- An entity with no image is never drawn, but it still gets updates: a clock for the comets.
-- (There is a sleep(milliseconds) too, but it stalls the whole loop: count frames instead.)
local frames = 0
engine:spawn():on_update(function()
  frames = frames + 1
  if frames % 150 == 45 then
    launch_comet()
  end
end)

engine:run()
