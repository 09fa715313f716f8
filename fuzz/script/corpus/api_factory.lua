-- EngineFactory: every setter with every kind of value, field-form and foreign receivers, create.
-- luacheck: globals EngineFactory Point
local values = { nil, true, false, 0, -1, 2.5, 0 / 0, math.huge, math.mininteger, 2 ^ 63, "7",
  "abc", "", string.rep("t", 1000), {}, print, Point.new(1, 2) }
local f = EngineFactory.new()
for i = 1, 17 do
  local v = values[i]
  for _, setter in ipairs({ "set_title", "set_width", "set_height", "set_fullscreen" }) do
    print(setter, pcall(function() return f[setter](f, v) == f end))
    print(pcall(function() return f[setter](v) end), pcall(function() return f[setter]() end))
    print(pcall(EngineFactory[setter], v, v), pcall(EngineFactory[setter], Point.new(1, 2), v))
  end
end
print(pcall(EngineFactory.new, 1), pcall(EngineFactory.new, EngineFactory))
print(pcall(function() return EngineFactory:new():set_title("x") end))
print(pcall(function() return f.create() end), pcall(EngineFactory.create, Point.new(1, 2)))
print(pcall(function() return f.x end), pcall(function() f.x = 1 end))
print(pcall(function() for _ in pairs(f) do end end))
-- A tiny window, then a second engine, which the dummy audio driver refuses.
print(pcall(function() return EngineFactory.new():set_width(1):set_height(1):create() ~= nil end))
print(pcall(function() return EngineFactory.new():set_width(16):set_height(16):create() end))
f = nil
collectgarbage()
