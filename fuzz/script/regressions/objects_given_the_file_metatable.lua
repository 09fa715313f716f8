-- Objects of every class given the io library's file metatable: io must see closed files, and the
-- interpreter's close must not call a close function read from their memory.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local file = debug.getmetatable(io.stdout)
for _, object in ipairs({ engine, engine:spawn(), EngineFactory.new(), Point.new(1, 2) }) do
  debug.setmetatable(object, file)
  print(io.type(object), tostring(object), pcall(io.close, object))
end
