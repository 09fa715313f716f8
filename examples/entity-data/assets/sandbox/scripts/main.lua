-- Data on each entity (beyond the core API): every comet keeps its own speed and bounce count in
-- comet.data, which its callback reads as self.data. No table of comets and no list to clean
-- up: a comet destroyed takes its data with it.
local engine = EngineFactory.new():set_title("entity data"):set_width(320):set_height(240):create()

local function launch(number, y, speed)
  local comet = engine:spawn()
  comet.pixmap = "images/comet.avif"
  comet.x, comet.y = 0, y
  comet.data.number, comet.data.speed, comet.data.bounces = number, speed, 0
  comet:on_update(function(self)
    local data = self.data -- the same table as comet.data
    self.x = self.x + data.speed
    if self.x < 0 or self.x > 320 - self.width then
      data.speed, data.bounces = -data.speed, data.bounces + 1
      if data.bounces == 3 then
        print("comet " .. data.number .. " is done after " .. data.bounces .. " bounces")
        engine:destroy(self)
      end
    end
  end)
end

for number = 1, 3 do
  launch(number, 40 + 60 * (number - 1), 2 * number)
end
-- One that stays, to look at.
local star = engine:spawn()
star.pixmap = "images/star.avif"
star.x, star.y = 128, 170

engine:run()
