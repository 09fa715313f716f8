-- Cuts a flagged script down to the lines that still give the same fault:
--   lua5.4 fuzz/script/reduce.lua BINARY SCRIPT OUT
-- Removes ever smaller runs of lines (delta debugging on the complements), keeps a cut when the
-- rest still compiles and `run` still flags it with the same signature, and writes the result to
-- OUT. Each try runs the binary once, so a long script takes a few minutes.

local binary, input, output = arg[1], arg[2], arg[3]
if not (binary and input and output) then
  io.stderr:write("usage: lua5.4 reduce.lua BINARY SCRIPT OUT\n")
  os.exit(2)
end
local here = arg[0]:match("^(.*)/[^/]*$") or "."

local function quote(s)
  return "'" .. s:gsub("'", "'\\''") .. "'"
end

local scratch = os.tmpname()
local function signature(lines)
  local file = assert(io.open(scratch, "w"))
  file:write(table.concat(lines, "\n"), "\n")
  file:close()
  local command = string.format("cd %s && { ./run %s %s %s.out >/dev/null && echo ok || "
    .. "{ . ./lib.sh && scriptfuzz_signature %s.out; }; }; rm -rf %s.out", quote(here),
    quote(binary), quote(scratch), quote(scratch), quote(scratch), quote(scratch))
  local pipe = assert(io.popen("bash -c " .. quote(command)))
  local result = pipe:read("a")
  pipe:close()
  return result
end

local lines = {}
for line in io.lines(input) do
  lines[#lines + 1] = line
end
local target = signature(lines)
if target == "ok\n" then
  io.stderr:write("reduce: the script is not flagged\n")
  os.exit(1)
end
io.stderr:write("reduce: ", #lines, " lines, ", target)

local function without(from, to)
  local rest = {}
  for i, line in ipairs(lines) do
    if i < from or i > to then
      rest[#rest + 1] = line
    end
  end
  return rest
end

local chunk = #lines // 2
while chunk >= 1 do
  local from = 1
  while from <= #lines do
    local to = math.min(from + chunk - 1, #lines)
    local rest = without(from, to)
    if load(table.concat(rest, "\n")) and signature(rest) == target then
      lines = rest
    else
      from = to + 1
    end
  end
  io.stderr:write("reduce: ", #lines, " lines left at chunks of ", chunk, "\n")
  chunk = chunk // 2
end
os.remove(scratch)

local file = assert(io.open(output, "w"))
file:write(table.concat(lines, "\n"), "\n")
file:close()
