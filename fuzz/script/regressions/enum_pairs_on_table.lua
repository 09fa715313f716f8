-- An enumeration's __pairs called by hand on a plain table and on a number.
-- luacheck: globals EngineFactory Engine Entity Point KeyEvent Flip sleep
local mt = getmetatable(KeyEvent)
print(pcall(mt.__pairs, {}))
print(pcall(mt.__pairs, 1))
