-- sleep with small values of every type, then an uncaught error value that is not a string.
-- luacheck: globals sleep
for _, ms in ipairs({ 0, 1, 1.4, 0.49, -0.4, "2", " 1 ", "abc", true, {} }) do
  print(pcall(sleep, ms))
end
print(pcall(sleep))
error(setmetatable({}, { __tostring = function() return "a table" end }))
