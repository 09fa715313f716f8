-- The classes' __eq called by hand on values of other classes and on plain values.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local engine = EngineFactory.new():set_width(64):set_height(48):create()
local e, p, f = engine:spawn(), Point.new(1, 2), EngineFactory.new()
for _, x in ipairs({ e, p, f, engine }) do
  local eq = getmetatable(x).__eq
  if eq then
    print(pcall(eq, x, {}), pcall(eq, 1, x), pcall(eq, p, f), pcall(eq, e, engine))
  end
end
