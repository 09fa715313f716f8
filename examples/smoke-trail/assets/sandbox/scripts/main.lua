-- A rocket that flies in circles, trailing smoke. The smoke is an emitter that follows the rocket:
-- it is placed where the rocket's callback put it in the same frame, and it spreads its particles
-- along the way the rocket went, so the trail stays smooth at any speed.
local engine = EngineFactory.new():set_title("smoke trail"):set_width(320):set_height(240):create()

local smoke = engine:spawn()
smoke:set_emitter {
  rate = 400,
  max = 2000,
  life = { 0.8, 1.6 },
  speed = { 5, 20 },
  spin = { -90, 90 },
  acceleration = { 0, -15 }, -- smoke rises
  width = 6,
  height = 6,
  sizes = { 1, 3 },
  colours = { { 230, 230, 230, 255 }, { 120, 120, 120, 120 }, { 60, 60, 60, 0 } },
}

local rocket = engine:spawn()
rocket:set_rect(10, 10)
rocket.red, rocket.green, rocket.blue = 255, 80, 40
rocket.layer = 1
local turn = 0
rocket:on_update(function(self)
  turn = turn + 2 * engine:delta() -- a circle every pi seconds
  self.x = 155 + math.floor(90 * math.cos(turn))
  self.y = 115 + math.floor(70 * math.sin(turn))
  self.angle = math.deg(turn) + 90
end)
smoke:follow(rocket, 5, 5) -- the rocket's centre

engine:run()
