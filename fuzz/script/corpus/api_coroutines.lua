-- Coroutines: API calls from them, yields across pcall and API calls, callbacks set inside one.
-- luacheck: globals EngineFactory Point
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local frames = 0
engine:spawn():on_update(function()
  frames = frames + 1
  if frames % 4 == 0 then error("stop", 0) end
end)
local co = coroutine.create(function()
  local e = engine:spawn()
  coroutine.yield(e)
  e.x = coroutine.yield(e.x)
  pcall(function() coroutine.yield(engine:is_keydown(32)) end)
  e:on_update(function(self) self.y = self.y + 1 coroutine.yield() end)
  coroutine.yield(pcall(engine.run, engine))
  local p = Point.new(coroutine.yield(), 2)
  engine:destroy(e)
  return p.x
end)
for i = 1, 9 do print(coroutine.resume(co, i)) end
print(pcall(engine.run, engine))
do -- a coroutine left suspended and collected
  local pending = coroutine.create(function() engine:spawn():on_update(function() end) coroutine.yield() end)
  coroutine.resume(pending)
end
collectgarbage()
print(pcall(engine.run, engine))
local closed = coroutine.create(function() local e = engine:spawn() coroutine.yield() engine:destroy(e) end)
coroutine.resume(closed)
print(coroutine.close(closed))
