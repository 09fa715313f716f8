#include "game.hpp"

#include <gtest/gtest.h>
#include <string>

namespace {
int quit(lua_State*) {
  SDL_Event event{};
  event.type = SDL_QUIT;
  SDL_PushEvent(&event);
  return 0;
}

// Runs the script after the prelude, with quit() to end the engine's run.
std::string run(const std::string& script) {
  tree t;
  t.file("scripts/main.lua", game_prelude + script);
  return play(t, [](lua_State* state) { lua_register(state, "quit", quit); });
}

const std::string freed = "entity::~entity(), id: TODO\n";
} // namespace

TEST(entity_data, one_table_for_every_object_of_the_entity) {
  const struct {
    const char* name;
    const char* script;
    const char* printed;
  } cases[] = {
      {"the callback's object and spawn's",
       "local e = engine:spawn() e.data.speed = 3\n"
       "e:on_update(function(self) print(rawequal(self, e), rawequal(self.data, e.data),\n"
       "  self.data.speed) self.data.seen = true self:on_update(nil) quit() end)\n"
       "engine:run() print(e.data.seen)",
       "false\ttrue\t3\ntrue\n"},
      {"each entity its own",
       "local a, b = engine:spawn(), engine:spawn() a.data.n = 1\n"
       "print(rawequal(a.data, b.data), b.data.n, type(b.data))",
       "false\tnil\ttable\n"},
      // Only the callback's object is left: the data is kept for the entity in the game.
      {"listed, the script's objects dropped",
       "local e = engine:spawn() e.data.hp = 7\n"
       "e:on_update(function(self) print(self.data.hp) self:on_update(nil) quit() end)\n"
       "e = nil collectgarbage() collectgarbage() engine:run()",
       "7\n"},
      {"destroyed, still held",
       "local e = engine:spawn() e.data.hp = 5 engine:destroy(e)\n"
       "collectgarbage() collectgarbage() print(e.data.hp)",
       "5\nentity::~entity(), id: TODO\n"},
      {"destroyed in its own callback",
       "local e = engine:spawn() e.data.hp = 2\n"
       "e:on_update(function(self) engine:destroy(self) collectgarbage()\n"
       "  print(self.data.hp, e.data.hp) quit() end)\n"
       "engine:run()",
       "2\t2\nentity::~entity(), id: TODO\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.script), c.printed) << c.name;
  }
}

// The data refers back to the entity, and the callback to the data: however the entity leaves
// the game, once the script lets go a full collection frees the entity and the data, each once.
TEST(entity_data, data_that_reaches_its_entity_is_freed_with_it) {
  const struct {
    const char* name;
    const char* script;
  } cases[] = {
      {"destroyed by the script", "engine:destroy(e)"},
      {"destroyed in its own callback",
       "e:on_update(function(self) self.data.me = self engine:destroy(self) end)"},
      {"destroyed by another's callback",
       "local victim = e\n"
       "engine:spawn():on_update(function() if victim then engine:destroy(victim) end "
       "victim = nil end)"},
      {"its data only read by its callback",
       "e:on_update(function(self) self.data.n = (self.data.n or 0) + 1\n"
       "  if self.data.n == 2 then engine:destroy(self) end end)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(run(std::string(R"(
finalized = 0
do
  local e = engine:spawn()
  e.data.self = e
  e.data.probe = setmetatable({}, { __gc = function() finalized = finalized + 1 end })
  local data = e.data
  e:on_update(function() data.frames = (data.frames or 0) + 1 end)
)") + c.script + R"(
end
engine:spawn():on_update(function() if frame == 4 then quit() end end)
engine:run()
collectgarbage() collectgarbage()
print("finalized", finalized)
)"),
              freed + "finalized\t1\n")
        << c.name;
  }
}

TEST(entity_data, bullets_with_data_are_all_freed) {
  // 20 a frame for 10 frames, each destroyed by its own callback 3 frames later.
  std::string printed;
  for (int i = 0; i < 200; ++i) {
    printed += freed;
  }
  EXPECT_EQ(run(R"(
finalized = 0
engine:spawn():on_update(function()
  for _ = 1, frame <= 10 and 20 or 0 do
    local bullet = engine:spawn()
    bullet.data.born = frame
    bullet.data.self = bullet
    bullet.data.probe = setmetatable({}, { __gc = function() finalized = finalized + 1 end })
    bullet:on_update(function(self)
      if frame - self.data.born == 3 then engine:destroy(self) end
    end)
  end
  if frame == 16 then quit() end
end)
engine:run()
collectgarbage() collectgarbage()
print("finalized", finalized)
)"),
            printed + "finalized\t200\n");
}

// Entities whose lifetime runs out leave the game without Engine:destroy: their data must not
// stay held. At most the first bound of holds waits for a sweep.
TEST(entity_data, data_of_entities_whose_lifetime_ends_is_freed) {
  const std::string out = run(R"(
finalized = 0
engine:spawn():on_update(function()
  for _ = 1, frame <= 40 and 50 or 0 do
    local bullet = engine:spawn()
    bullet.data.self = bullet
    bullet.data.probe = setmetatable({}, { __gc = function() finalized = finalized + 1 end })
    bullet:set_lifetime(0)
  end
  if frame == 44 then quit() end
end)
engine:run()
collectgarbage() collectgarbage()
print("left held", 2000 - finalized <= 256, finalized > 0)
)");
  EXPECT_NE(out.find("left held\ttrue\ttrue\n"), std::string::npos) << out;
}

TEST(entity_data, misuse_raises_and_hostile_scripts_find_a_table) {
  const std::pair<const char*, const char*> cases[] = {
      {"local e = engine:spawn() e.data = {}",
       "error: lua: error: [string \"...\"]:11: sol: cannot write to a readonly property\n"},
      {"local e = engine:spawn() debug.getmetatable(e).__gc(e) print(e.data)",
       "error: lua: error: [string \"...\"]:11: Entity.data: the Entity has been released by "
       "__gc\n"},
      // The ticket the data hangs from given another table, or released by hand twice: a
      // table all the same.
      {"local e = engine:spawn() e.data.n = 1 local t = ticket_of(e)\n"
       "debug.setuservalue(t, 5, 1) print(e.data.n, type(e.data))",
       "nil\ttable\n"},
      {"local e = engine:spawn() e.data.n = 1 local t = ticket_of(e)\n"
       "debug.getmetatable(t).__gc(t) debug.getmetatable(t).__gc(t)\n"
       "print(e.data.n, type(e.data), getmetatable(t))",
       "nil\ttable\tfalse\n"},
      {"local e = engine:spawn() e.data.n = 1\n"
       "for k, v in pairs(debug.getregistry()) do\n"
       "  if type(v) == 'table' and rawget(v, e) then debug.getregistry()[k] = 1 end\n"
       "end\n"
       "print(pcall(function() return engine:spawn().data end))",
       "false\t[string \"...\"]:15: the table of entity data by object has been replaced in the "
       "registry\n"},
  };
  // The ticket of an Entity object, found as a script could find it.
  const std::string ticket_of = R"(
local function ticket_of(e)
  for _, t in pairs(debug.getregistry()) do
    if type(t) == "table" and rawget(t, e) then return rawget(t, e) end
  end
end
)";
  for (const auto& [script, printed] : cases) {
    EXPECT_EQ(run(ticket_of + script), printed) << script;
  }
}
