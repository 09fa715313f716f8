-- Update callbacks: spawn and destroy inside them, self-replacing and clearing, odd callables.
-- luacheck: globals EngineFactory
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local frames = 0
engine:spawn():on_update(function()
  frames = frames + 1
  if frames % 6 == 0 then error("stop", 0) end
end)
local a, b, c = engine:spawn(), engine:spawn(), engine:spawn()
a:on_update(function(self)
  engine:destroy(self)
  engine:destroy(b)
  local d = engine:spawn()
  d:on_update(function(s) engine:destroy(s) s:on_update(nil) end)
  self:on_update(function(s) s.x = s.x + 1 end)
end)
b:on_update(function() error("b never runs") end)
c:on_update(function(self)
  self:on_update(function(s) s:on_update() collectgarbage() end)
  collectgarbage()
end)
local e = engine:spawn()
e.pixmap = "images/pixel.avif"
e:on_update(setmetatable({}, { __call = function(_, self) self.angle = self.angle + 1 end }))
print(pcall(engine.run, engine))
for _, callback in ipairs({ 42, "s", {}, true, error, coroutine.yield,
  coroutine.wrap(function() while true do coroutine.yield() end end),
  coroutine.wrap(function() end), function() engine:run() end,
  function(self) self:on_update(self) end, function() error({}) end,
  function() error(setmetatable({}, { __tostring = function() error("x") end })) end }) do
  local f = engine:spawn()
  f:on_update(callback)
  print(pcall(engine.run, engine))
  engine:destroy(f)
end
