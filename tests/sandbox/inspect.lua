-- Reads what the sandbox game left behind for its end-to-end test.
--   lua5.4 inspect.lua ship SCREEN.xwd      centre of the ship's hull colour: "x y pixels"
--   lua5.4 inspect.lua frames SOUND.ogg     sample frames in an Ogg Vorbis file
--   lua5.4 inspect.lua zeros FILE BYTES     "yes" if the first BYTES bytes are all zero
--   lua5.4 inspect.lua bursts FILE GAP      runs of non-zero 16-bit stereo frames in raw PCM,
--                                           split where GAP or more silent frames lie between:
--                                           one "first-frame frame-count" line each

local function slurp(name)
  local file = assert(io.open(name, "rb"))
  local data = file:read("a")
  file:close()
  return data
end

local command = arg[1]

if command == "ship" then
  -- An X window dump of a 32-bit TrueColor screen, as Xvfb -fbdir keeps it.
  local data = slurp(arg[2])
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
  local sx, sy, n = 0, 0, 0
  for y = 0, height - 1 do
    local row = base + y * stride
    for x = 0, width - 1 do
      local pixel = string.unpack(format, data, row + 4 * x + 1)
      local r = (pixel & masks[1]) >> shift[1]
      local g = (pixel & masks[2]) >> shift[2]
      local b = (pixel & masks[3]) >> shift[3]
      -- The hull is #20e0b0; nothing else in the game comes near it.
      if math.abs(r - 0x20) <= 24 and math.abs(g - 0xe0) <= 24 and math.abs(b - 0xb0) <= 24 then
        sx, sy, n = sx + x, sy + y, n + 1
      end
    end
  end
  if n == 0 then
    print("none")
  else
    print(string.format("%.1f %.1f %d", sx / n, sy / n, n))
  end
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
elseif command == "bursts" then
  local data = slurp(arg[2])
  local silence = string.rep("\0", 4 * tonumber(arg[3]))
  local at = 1
  while true do
    local first = data:find("[^\0]", at)
    if not first then
      break
    end
    first = first - (first - 1) % 4
    local quiet = data:find(silence, first, true) or #data + 1
    -- The burst ends with its last non-zero frame.
    local last = quiet - 1
    while data:byte(last) == 0 do
      last = last - 1
    end
    last = last - (last - 1) % 4
    print(string.format("%d %d", (first - 1) // 4, (last - first) // 4 + 1))
    at = quiet
  end
else
  error("unknown command: " .. tostring(command))
end
