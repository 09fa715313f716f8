-- Saved files and quiet output: hostile names, texts and identities, the bounds, planted entries
-- through Lua's own io, and the state of saves released and replaced by hand.
-- luacheck: globals Save set_quiet is_quiet EngineFactory
local names = { "score", "../up", "/etc/passwd", ".hidden", "", string.rep("n", 65), "a/b",
  "a\0b", 12, {}, nil, true, ".tmp.1.score" }
local texts = { "text", "", string.rep("x", 1048577), "a\0b", 42, {}, nil }
for _, identity in ipairs({ "fuzz-save", "../x", "", 7 }) do
  print(pcall(Save.set_identity, identity))
end
for _, name in ipairs(names) do
  for _, text in ipairs(texts) do
    print(pcall(Save.write, name, text))
  end
  print(pcall(Save.read, name))
  print(pcall(Save.remove, name))
end
for i = 1, 260 do
  pcall(Save.write, "f" .. i, "x")
end
print(#Save.list(), Save.identity(), Save.directory() ~= nil)
-- Entries put in the folder by hand.
local dir = Save.directory()
os.execute("mkdir -p '" .. dir .. "/folder' && ln -sf /etc/passwd '" .. dir .. "/link' && mkfifo '"
  .. dir .. "/pipe'")
for _, name in ipairs({ "folder", "link", "pipe" }) do
  print(pcall(Save.read, name))
  print(pcall(Save.write, name, "x"))
end
for _, name in ipairs(Save.list()) do
  pcall(Save.remove, name)
end
set_quiet(true)
local engine = EngineFactory.new():set_width(16):set_height(16):create()
engine:spawn().pixmap = "images/corners.avif"
print(is_quiet())
set_quiet(false)
local _, state = debug.getupvalue(Save.write, 1)
getmetatable(state).__gc(state)
getmetatable(state).__gc(state)
print(pcall(Save.write, "after", "gc"), Save.read("after"))
debug.setupvalue(Save.read, 1, {})
print(pcall(Save.read, "after"))
