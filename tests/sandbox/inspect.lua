-- Reads what the sandbox game left behind for its end-to-end test.
--   lua5.4 inspect.lua ship SCREEN.xwd      centre of the ship's hull colour: "x y pixels"
--   lua5.4 inspect.lua hud SCREEN.xwd X Y DIGITS.xwd DX DY
--                                           the score and the lives the score line shows, for
--                                           the game's window at X, Y: "score lives", the
--                                           score "?" when its digits cannot be read. DIGITS
--                                           is a window at DX, DY showing each digit five
--                                           times over, 0 to 9 at 50 pixels from each other,
--                                           as the game draws its score
--   lua5.4 inspect.lua pixel SCREEN.xwd X Y the colour at X, Y as "rrggbb"
--   lua5.4 inspect.lua frames SOUND.ogg     sample frames in an Ogg Vorbis file
--   lua5.4 inspect.lua zeros FILE BYTES     "yes" if the first BYTES bytes are all zero

local function slurp(name)
  local file = assert(io.open(name, "rb"))
  local data = file:read("a")
  file:close()
  return data
end

local command = arg[1]

-- An X window dump of a 32-bit TrueColor screen, as Xvfb -fbdir keeps it: returns its width,
-- its height and a function from screen coordinates to r, g, b.
local function screen(name)
  local data = slurp(name)
  local endian = ">"
  if string.unpack(">I4", data) > 65536 then
    endian = "<"
  end
  local field = {}
  for i = 1, 25 do
    field[i] = string.unpack(endian .. "I4", data, 4 * i - 3)
  end
  local header, width, height, order = field[1], field[5], field[6], field[8]
  local bpp, stride, ncolors = field[12], field[13], field[20]
  local masks = { field[15], field[16], field[17] }
  assert(bpp == 32, "expected a 32-bit screen, got " .. bpp .. " bits per pixel")
  local format = (order == 0 and "<" or ">") .. "I4"
  local shift = {}
  for i, mask in ipairs(masks) do
    shift[i] = 0
    while mask & 1 == 0 do
      mask, shift[i] = mask >> 1, shift[i] + 1
    end
  end
  local base = header + 12 * ncolors
  return width, height, function(x, y)
    local pixel = string.unpack(format, data, base + y * stride + 4 * x + 1)
    return (pixel & masks[1]) >> shift[1], (pixel & masks[2]) >> shift[2],
      (pixel & masks[3]) >> shift[3]
  end
end

-- Whether r, g, b lies within `tolerance` of the colour 0xrrggbb in every channel.
local function near(colour, tolerance, r, g, b)
  return math.abs(r - (colour >> 16)) <= tolerance
    and math.abs(g - (colour >> 8 & 255)) <= tolerance
    and math.abs(b - (colour & 255)) <= tolerance
end

if command == "ship" then
  local width, height, at = screen(arg[2])
  local sx, sy, n = 0, 0, 0
  for y = 0, height - 1 do
    for x = 0, width - 1 do
      -- The hull is #20e0b0; nothing else in the game comes near it.
      if near(0x20e0b0, 24, at(x, y)) then
        sx, sy, n = sx + x, sy + y, n + 1
      end
    end
  end
  if n == 0 then
    print("none")
  else
    print(string.format("%.1f %.1f %d", sx / n, sy / n, n))
  end
elseif command == "hud" then
  -- The score: five digits in the default font at (130, 8), size 28, tinted #60f0ff, read by
  -- their likeness to the digits drawn the same way. A pixel is lit when it is near that cyan.
  local _, _, at = screen(arg[2])
  local wx, wy = tonumber(arg[3]), tonumber(arg[4])
  local _, _, digit_at = screen(arg[5])
  local dx, dy = tonumber(arg[6]), tonumber(arg[7])
  local function lit(get, x, y)
    return near(0x60f0ff, 60, get(x, y))
  end
  local left, right = math.huge, -1
  for d = 0, 9 do
    for y = 8, 43 do
      for x = 120, 260 do
        if lit(digit_at, dx + x, dy + y + 50 * d) then
          left, right = math.min(left, x), math.max(right, x)
        end
      end
    end
  end
  local cell = (right - left + 1) / 5
  local text = ""
  for k = 0, 4 do
    local from, to = math.floor(left + k * cell), math.floor(left + (k + 1) * cell) - 1
    local best, best_d, lit_count = math.huge, nil, 0
    for d = 0, 9 do
      local wrong = 0
      for y = 8, 43 do
        for x = from, to do
          local want = lit(digit_at, dx + x, dy + y + 50 * d)
          if want then
            lit_count = lit_count + 1
          end
          if want ~= lit(at, wx + x, wy + y) then
            wrong = wrong + 1
          end
        end
      end
      if wrong < best then
        best, best_d = wrong, d
      end
    end
    -- Far from every digit: something else is there.
    text = text .. ((best <= lit_count / 10 / 4) and tostring(best_d) or "?")
  end
  local lives = 0
  for i = 1, 3 do
    local x, y = wx + 800 - 36 * i, wy + 12
    if near(0xff3050, 40, at(x + 7, y + 7)) and near(0xff3050, 40, at(x + 12, y + 14)) then
      lives = lives + 1
    end
  end
  print((text:find("?", 1, true) and "?" or tonumber(text)) .. " " .. lives)
elseif command == "pixel" then
  local _, _, at = screen(arg[2])
  print(string.format("%02x%02x%02x", at(tonumber(arg[3]), tonumber(arg[4]))))
elseif command == "frames" then
  -- The granule position of the last page counts the samples of one channel.
  local data = slurp(arg[2])
  local last, at = nil, 1
  while true do
    local found = data:find("OggS", at, true)
    if not found then
      break
    end
    last, at = found, found + 4
  end
  print((string.unpack("<i8", data, last + 6)))
elseif command == "zeros" then
  local data = slurp(arg[2]):sub(1, tonumber(arg[3]))
  print(#data == tonumber(arg[3]) and not data:find("[^\0]") and "yes" or "no")
else
  error("unknown command: " .. tostring(command))
end
