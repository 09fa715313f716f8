-- Per-entity state: each star keeps its own speed and counter in the function that made it.
local engine = EngineFactory.new():set_title("entity state"):set_width(320):set_height(240):create()

-- An entity takes no fields of its own (star.spin = 1 is an error), and the entity handed to a
-- callback is not the same Lua value that spawn returned: they are equal with ==, but a table
-- keyed by one (state[star]) misses with the other (state[self]). Keep each entity's state in
-- locals of the function that spawns it: every call makes fresh ones for its callback.
local function spawn_star(x, y, spin)
  local star = engine:spawn()
  star.pixmap = "images/star.avif"
  star.x, star.y = x, y
  local turns = 0 -- this star's own counter
  star:on_update(function(self)
    self.angle = self.angle + spin
    if self.angle >= 360 or self.angle <= -360 then
      self.angle, turns = 0, turns + 1
      self.alpha = math.max(255 - 40 * turns, 55) -- each full turn leaves it a little fainter
    end
  end)
  return star
end

spawn_star(24, 88, 1)
spawn_star(128, 88, -3)
spawn_star(232, 88, 6)

engine:run()
