-- Update callbacks that start the main loop again from inside it, until the C stack runs out.
-- luacheck: globals EngineFactory
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local depth = 0
engine:spawn():on_update(function()
  depth = depth + 1
  engine:run()
end)
print(pcall(engine.run, engine))
print(depth)
local recursive = setmetatable({}, { __index = function(t, k) return t[k] end })
print(pcall(function() return recursive.x end))
local deeper
function deeper(n) return pcall(function() engine:spawn() return deeper(n + 1) end) end
print(deeper(0))
