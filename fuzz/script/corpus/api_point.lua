-- Point: construction with every argument count and type, coordinates, identity, class fields.
-- luacheck: globals Point
local values = { nil, true, 0, -1, 2.5, -2.5, 0 / 0, math.huge, -math.huge, math.maxinteger,
  math.mininteger, 2 ^ 63, 4294967297, "7", " 1.5 ", "0x10", "abc", "", {}, print }
for i = 1, 20 do
  local v = values[i]
  print(pcall(Point.new, v, v))
  print(pcall(Point.new, v))
  print(pcall(Point.new, v, v, v))
  print(pcall(Point.new))
  local ok, p = pcall(Point.new, 1, 2)
  if ok then
    print(pcall(function() p.x = v end), pcall(function() p.y = v end), p.x, p.y)
    print(pcall(function() p.z = v end), p.z, p == Point.new(1, 2), p == p)
  end
end
print(pcall(Point.new, Point, 3, 4), pcall(function() return Point:new(3, 4).x end))
print(pcall(function() return Point.x end), pcall(function() Point.x = 1 end))
print(pcall(function() for _ in pairs(Point.new(1, 2)) do end end))
print(pcall(function() for _ in pairs(Point) do end end))
print(pcall(function() return Point(1, 2) end), pcall(tostring, Point.new(1, 2)))
local p = Point.new(1, 2)
print(pcall(function() return p.new(1, 2) end), pcall(function() return p:new(1, 2) end))
