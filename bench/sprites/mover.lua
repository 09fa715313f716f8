-- The per-entity work shared by the three sprite benchmarks (lunette, the SDL floor and LÖVE):
-- where entity i starts, and the update closure each entity gets for itself. Valid Lua 5.4 and
-- LuaJIT alike.

-- Top-left corner and horizontal speed of entity i (1-based).
function place(i)
  return (i * 37) % 800, (i * 53) % 600, 1 + i % 7
end

-- A new closure for every entity, with its own speed as upvalue: one step right (wrapping at the
-- window's width) and one degree clockwise per frame.
function mover(dx)
  return function(e)
    e.x = (e.x + dx) % 800
    e.angle = e.angle + 1
  end
end
