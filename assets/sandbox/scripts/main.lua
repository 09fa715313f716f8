-- Comet Run, the lunette sandbox game: catch the stars, dodge the comets.
-- W/A/S/D fly the ship and space starts a game. A star is worth 10 points and every second alive
-- 1 more; a comet hit costs one of three lives, and the comets come faster as the score grows.
-- File names are paths inside assets/sandbox. An entity's x/y is its image's top-left corner, its
-- angle turns it clockwise about its centre, in degrees, and its alpha runs from 0 (clear) to 255.
-- The engine's own motion (beyond the core API) turns, fades and flies things by the second, with
-- no callback; what a callback does is per frame, and the display's refresh sets that pace.

local WIDTH, HEIGHT = 800, 600
local TOP = 48 -- the score line; play happens below it

local engine = EngineFactory.new()
  :set_title("lunette sandbox")
  :set_width(WIDTH)
  :set_height(HEIGHT)
  :set_fullscreen(false)
  :create()

-- Files needed only later: once running, the engine loads one of them per frame, so the first
-- comet, the first point scored and the first hit don't wait for the disk.
engine:prefetch({ "images/comet.avif", "sounds/chime.ogg", "sounds/boom.ogg", "sounds/over.ogg" })

-- Entities are drawn in the order they were spawned: the sky first, so the rest covers it.
local function sprite(image, x, y)
  local e = engine:spawn()
  e.pixmap = image
  e.x, e.y = x, y
  return e
end

sprite("images/sky.avif", 0, 0)
sprite("images/planet.avif", 670, 440):set_rate(Property.angle, 6) -- degrees a second

-- Text in the default font, in the game's cyan (red, green and blue tint the white letters).
local function label(text, size, x, y)
  local e = engine:spawn()
  e.font_size = size
  e.text = text
  e.red, e.green, e.blue = 0x60, 0xf0, 0xff
  e.x, e.y = x, y
  return e
end

-- The score line. A text is drawn anew only when it changes, so the score may be set freely.
label("SCORE", 28, 12, 8)
local digits = label("00000", 28, 130, 8)
local hearts = {}
for i = 1, 3 do
  hearts[i] = sprite("images/heart.avif", WIDTH - 36 * i, 12)
end

local state = "title" -- then "playing", then "over", then "playing" again
local score, lives, level = 0, 3, 1

local function show_score()
  digits.text = string.format("%05d", score)
  level = 1 + score // 25
end

local function show_lives()
  for i, heart in ipairs(hearts) do
    heart.alpha = i <= lives and 255 or 40 -- a lost life stays as a faint heart
  end
end

-- Words in the middle of the screen, for the title and game over; an empty text shows nothing.
-- Its width is the text's, so it centres whatever it says.
local words = label("", 40, 0, 200)
words.layer = 1 -- over the comets and the ship, whenever they were spawned
local function say(text)
  words.text = text
  words.x = (WIDTH - words.width) // 2
end
say("COMET RUN\npress space")

-- One star at a time, under the ship: it fades in and spins where it appears, and moves on when
-- caught. Its callback is set further down, once the ship exists.
local star = sprite("images/star.avif", 0, 0)

-- The player. Keys are polled once a frame: is_keydown says what is held at that moment.
local SPEED = 4
local start = Point.new((WIDTH - 48) // 2, HEIGHT - 120)
local safe = 0 -- frames left without harm after a hit; the ship blinks meanwhile
local ship = sprite("images/ship.avif", start.x, start.y)
ship:on_update(function(self)
  local dx, dy = 0, 0
  if engine:is_keydown(KeyEvent.a) then dx = dx - SPEED end
  if engine:is_keydown(KeyEvent.d) then dx = dx + SPEED end
  if engine:is_keydown(KeyEvent.w) then dy = dy - SPEED end
  if engine:is_keydown(KeyEvent.s) then dy = dy + SPEED end
  self.x = math.max(0, math.min(WIDTH - self.width, self.x + dx))
  self.y = math.max(TOP + 8, math.min(HEIGHT - self.height, self.y + dy))
  self.angle = 3 * dx -- bank into the turn
  safe = math.max(safe - 1, 0)
  if safe == 1 then engine:set_music_volume(0.35) end
  self.alpha = (safe // 6) % 2 == 0 and 255 or 60
end)

local function near(e, x, y, distance)
  local cx, cy = ship.x + ship.width / 2, ship.y + ship.height / 2
  return (e.x + x - cx) ^ 2 + (e.y + y - cy) ^ 2 < distance ^ 2
end

local function place_star()
  repeat -- never right under the ship
    star.x, star.y = math.random(20, WIDTH - 84), math.random(TOP + 20, HEIGHT - 84)
  until not near(star, 32, 32, 150)
  star.alpha = 0
  star:tween(Property.alpha, 255, 0.85) -- fades in by itself
end
place_star()
star:set_rate(Property.angle, 120)
star:on_update(function(self)
  if state == "playing" and near(self, 32, 32, 40) then
    score = score + 10
    show_score()
    self:mix("sounds/chime.ogg") -- mix: over the music and any sound still playing
    place_star()
  end
end)

-- Sparks where a comet hits, drawn under the words: one emitter, a burst each time.
local sparks = engine:spawn()
sparks:set_emitter({ max = 400, life = { 0.3, 0.9 }, speed = { 40, 220 }, sizes = { 2, 0.5 },
  colours = { { 255, 240, 160 }, { 255, 120, 40, 0 } } })

local function hit(comet)
  sparks.x, sparks.y = comet.x + 16, comet.y + 16
  sparks:burst(400)
  lives = lives - 1
  show_lives()
  safe = 120
  sleep(80) -- stalls the whole game loop: here that is the point, a short freeze on impact
  if lives > 0 then
    engine:set_music_volume(0.15) -- the music ducks while the ship blinks
    ship:mix("sounds/boom.ogg")
  else
    state = "over"
    ship:play("sounds/over.ogg") -- play is the one-sound channel: it cuts off the music too
    say("GAME OVER\npress space")
  end
end

-- A comet starts at the top of the field and flies straight at where the ship was, by itself at
-- its velocity (pixels a second); its callback uses `self`, since a callback that held its own
-- entity would keep it alive after destroy.
local function launch_comet()
  local x, y = math.random(0, WIDTH - 32), TOP + 8
  local tx, ty = ship.x + ship.width / 2 - 16, ship.y + ship.height / 2 - 16
  local length = math.sqrt((tx - x) ^ 2 + (ty - y) ^ 2)
  local speed = 150 + 30 * level
  local vx, vy = speed * (tx - x) / length, speed * (ty - y) / length
  local comet = sprite("images/comet.avif", x, y)
  comet.angle = math.deg(math.atan(vy, vx)) -- the image flies to the right; turn it to its path
  comet:set_velocity(vx, vy)
  comet:on_update(function(self)
    if state == "playing" and safe == 0 and near(self, 16, 16, 24) then
      engine:destroy(self)
      hit(self)
    elseif self.x < -32 or self.x > WIDTH or self.y > HEIGHT then
      engine:destroy(self)
    end
  end)
end

-- An entity with no image is never drawn, but it still gets updates: the game's clock. Space
-- counts on the frame it goes down, so holding it after a game over does not start the next one.
local frames, space_was_down = 0, false
engine:spawn():on_update(function()
  local space = engine:is_keydown(KeyEvent.space)
  if space and not space_was_down and state ~= "playing" then
    state, score, lives, frames = "playing", 0, 3, 0
    show_score()
    show_lives()
    say("")
    ship:mix("sounds/blip.ogg")
    engine:play_music("sounds/music.ogg", 0.35) -- loops under the game until it is over
  end
  space_was_down = space
  if state == "playing" then
    frames = frames + 1
    if frames % 60 == 0 then
      score = score + 1
      show_score()
    end
    if frames % math.max(20, 100 - 10 * level) == 0 then
      launch_comet()
    end
  end
end)

engine:run()
