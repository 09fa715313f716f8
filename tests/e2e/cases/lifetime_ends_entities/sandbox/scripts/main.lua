-- Entities whose lifetime ends are destroyed as Engine:destroy does: the one nobody holds goes
-- with its line at once, the one a script holds when it lets go; a tween on an entity destroyed
-- mid-tween just stops, and a follower of a destroyed leader stays where it was.
local engine = EngineFactory.new():set_title("lifetimes"):set_width(64):set_height(48):create()
engine:spawn():set_lifetime(0)
collectgarbage()
local held = engine:spawn()
held:set_lifetime(0)
held:tween(Property.x, 100, 10)
local leader = engine:spawn()
leader.x, leader.y = 7, 9
local follower = engine:spawn()
follower:follow(leader, 1, 1)
local frames = 0
engine:spawn():on_update(function()
  frames = frames + 1
  if frames == 2 then engine:destroy(leader) end
  if frames == 3 then engine:quit() end
end)
engine:run()
print(frames, held:is_tweening(), held:lifetime(), follower.x, follower.y)
held = nil -- luacheck: ignore 311
collectgarbage()
print("done")
