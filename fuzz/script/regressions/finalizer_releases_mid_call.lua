-- A finalizer that calls __gc by hand on a destroyed entity and on a factory while their members
-- convert a number to a string, from a collector step that the conversion runs: the members used
-- freed memory. Now the release waits until the member returns.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
collectgarbage("incremental", 10, 1000)
local function mid_call(make, call)
  for i = 1, 300 do
    local v = make()
    setmetatable({}, { __gc = function() pcall(debug.getmetatable(v).__gc, v) end })
    pcall(call, v, i + 0.5)
  end
end
local function destroyed()
  local e = engine:spawn()
  engine:destroy(e)
  return e
end
mid_call(destroyed, function(v, n) v.pixmap = n end)
mid_call(destroyed, function(v, n) v:play(n) end)
mid_call(function() return EngineFactory.new():set_title(string.rep("t", 40)) end,
  function(v, n) v:set_title(n) end)
print("done")
