-- A shooter whose collisions are overlap queries (beyond the core API): bullets and enemies in
-- hit groups, and one query a frame for every bullet that touched an enemy. A and D move the
-- ship; it fires by itself.
local engine = EngineFactory.new():set_title("shooter"):set_width(320):set_height(240):create()
local BULLET, ENEMY = 1, 2

-- Each enemy's own state, found from the entity a query gives back (the same value).
local enemies, left = {}, 0
local function spawn_wave(wave)
  for i = 0, 5 do
    local enemy = engine:spawn()
    enemy:set_rect(24, 24)
    enemy.red, enemy.green, enemy.blue = 80, 200, 90
    enemy.x, enemy.y = 22 + 48 * i, 30
    -- Every other enemy is round to the bullets: a hit circle inside its box.
    if i % 2 == 1 then enemy:set_hit_circle(12) end
    enemy:set_hit_group(ENEMY)
    local state = { hits = 3, number = wave * 6 + i + 1 }
    enemies[enemy] = state
    enemy:on_update(function(self)
      self.angle = self.angle + 2 -- turned boxes are hit where they are drawn
      if state.flash > 0 then state.flash = state.flash - 1 end
      self.green = state.flash > 0 and 40 or 200
    end)
    state.flash = 0
    left = left + 1
  end
end
local wave = 0
spawn_wave(wave)

local ship = engine:spawn()
ship:set_rect(16, 10)
ship.red, ship.green, ship.blue = 120, 170, 255
ship.x, ship.y = 152, 220
local frames, direction = 0, 1
ship:on_update(function(self)
  frames = frames + 1
  -- Sweeps by itself until a key takes over.
  if engine:is_keydown(KeyEvent.a) then direction = -1 elseif engine:is_keydown(KeyEvent.d) then
    direction = 1 end
  self.x = self.x + 2 * direction
  if self.x < 0 or self.x > 304 then direction = -direction end
  if frames % 4 == 0 then
    local bullet = engine:spawn()
    bullet:set_rect(2, 6)
    bullet.red, bullet.green, bullet.blue = 255, 240, 120
    bullet.x, bullet.y = self.x + 7, self.y - 6
    bullet:set_hit_group(BULLET)
    bullet:on_update(function(b)
      b.y = b.y - 6
      if b.y < -10 then engine:destroy(b) end
    end)
  end

  -- Every bullet over an enemy, once a frame. A bullet over two enemies hits the first.
  local spent = {}
  for _, hit in ipairs(engine:query_pairs(BULLET, ENEMY)) do
    local bullet, enemy = hit[1], hit[2]
    local state = enemies[enemy]
    if not spent[bullet] and state and state.hits > 0 then
      spent[bullet] = true
      engine:destroy(bullet)
      state.hits = state.hits - 1
      state.flash = 4
      if state.hits == 0 then
        print("enemy " .. state.number .. " down")
        engine:destroy(enemy)
        enemies[enemy] = nil
        left = left - 1
      end
    end
  end
  if left == 0 then
    print("wave " .. (wave + 1) .. " cleared")
    wave = wave + 1
    spawn_wave(wave)
  end
end)

engine:run()
