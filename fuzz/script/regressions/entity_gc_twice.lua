-- An entity handle released twice by its own __gc, then once more by the collector.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
do
  local e = engine:spawn()
  print(pcall(getmetatable(e).__gc, e))
  print(pcall(getmetatable(e).__gc, e))
end
collectgarbage()
