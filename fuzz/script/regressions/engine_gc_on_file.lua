-- The engine's __gc called by hand on a file handle (a full userdata of the io library).
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
print(pcall(getmetatable(engine).__gc, io.stdout))
