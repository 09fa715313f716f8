/*
 * Runs short Lua scripts against the Save table and the quiet switch and compares what each prints
 * with an exact string. run_saving builds a fresh tree for each script, points XDG_DATA_HOME into
 * it and returns the captured output, so no row sees what another row saved. Refusals are checked
 * the same way, by printing what pcall returns.
 */
#include "game.hpp"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {
const std::string fixtures = LUNETTE_FIXTURES;

// Runs the script with XDG_DATA_HOME in a scratch folder, given to the script as `data`.
std::string run_saving(const std::string& script) {
  tree t;
  const std::string data = (t.root() / "data").string();
  // Set before play, so that saved files land in the tree and not in the home folder of whoever
  // runs the tests.
  setenv("XDG_DATA_HOME", data.c_str(), 1);
  // The path is pasted between single quotes as a Lua string, so it must hold no quote or
  // backslash.
  t.fixture("images/corners.avif", fixtures + "/images/corners_64x32.avif")
      .file("scripts/main.lua", "data = '" + data + "'\n" + script);
  std::string printed = play(t, [](lua_State*) {});
  unsetenv("XDG_DATA_HOME");
  return printed;
}
} // namespace

TEST(save_api, saves_read_list_and_remove_in_the_identity_folder) {
  struct step {
    const char* script;
    const char* printed;
  };
  // The number 12 comes back as text, so math.type gives nil for it, and the keys 7 and '7' name
  // one file. Lua reads '\0x' as two bytes, so a length of 2 shows that a zero byte does not end a
  // value. In the last row the state's __gc is called twice, and writing still works, under an
  // identity that is no longer 'kept'.
  const step table[] = {
      {"Save.write('score', 'ten') print(Save.read('score'))", "ten\n"},
      {"Save.write('score', 12) print(Save.read('score'), math.type(Save.read('score')))",
       "12\tnil\n"},
      {"Save.write(7, 'seven') print(Save.read(7), Save.read('7'))", "seven\tseven\n"},
      {"print(Save.read('missing'))", "nil\n"},
      {"Save.write('b', '') Save.write('a', '\\0x') print(table.concat(Save.list(), ','), "
       "#Save.read('a'))",
       "a,b\t2\n"},
      {"Save.write('a', 'x') print(Save.remove('a'), Save.remove('a'), #Save.list())",
       "true\tfalse\t0\n"},
      {"Save.set_identity('my-game') Save.write('s', 'v') "
       "print(Save.identity(), Save.directory() == data .. '/lunette/my-game', "
       "io.open(data .. '/lunette/my-game/s'):read('a'))",
       "my-game\ttrue\tv\n"},
      {"Save.set_identity('one') Save.write('s', '1') Save.set_identity('two') "
       "print(Save.read('s'))",
       "nil\n"},
      {"print(Save.identity():match('^lunette%-tree%-') ~= nil)", "true\n"},
      {"Save.write('a', '1') os.execute('rm -r ' .. Save.directory()) Save.write('b', '2') "
       "print(table.concat(Save.list(), ','))",
       "b\n"},
      {"print(pcall(Save.write, {}, 'x'))", "false\tSave.write: expected a string, got table\n"},
      {"print(pcall(Save.write, 'a', nil))", "false\tSave.write: expected a string, got nil\n"},
      {"print(pcall(Save.write, 'a'))", "false\tSave.write: expected a string, got no value\n"},
      {"print(pcall(Save.read, engine))", "false\tSave.read: expected a string, got Engine\n"},
      {"print(pcall(Save.remove, true))", "false\tSave.remove: expected a string, got boolean\n"},
      {"print(pcall(Save.set_identity, '../up'))",
       "false\t[Save.set_identity] name not allowed: ../up, error: a saved file's name is 1 to 64 "
       "letters, digits, '.', '_' or '-', not starting with '.'\n"},
      {"print(pcall(Save.read, '.hidden'))",
       "false\t[Save.read] name not allowed: .hidden, error: a saved file's name is 1 to 64 "
       "letters, digits, '.', '_' or '-', not starting with '.'\n"},
      {"print(pcall(Save.write, 'big', string.rep('x', 1048577)))",
       "false\t[Save.write] file larger than a save may be: big, error: 1048577 bytes is more "
       "than 1048576\n"},
      {"debug.setupvalue(Save.read, 1, {}) print(pcall(Save.read, 'x'))",
       "false\tSave.read: the state of saved files has been replaced\n"},
      {"Save.set_identity('kept') local _, s = debug.getupvalue(Save.write, 1) "
       "getmetatable(s).__gc(s) getmetatable(s).__gc(s) Save.write('a', 'b') "
       "print(Save.identity() ~= 'kept', Save.read('a'))",
       "true\tb\n"},
  };
  for (const auto& [script, printed] : table) {
    EXPECT_EQ(run_saving(game_prelude + script), printed) << script;
  }
}

TEST(save_api, quiet_leaves_out_the_engines_lines_and_keeps_the_games) {
  struct step {
    const char* script;
    const char* printed;
  };
  // Quiet hides the cache and destructor lines while print and io.write still come through. A load
  // made while quiet still fills the cache: in the second row the same image is a hit once quiet
  // ends. There 1 counts as true; in the third row nil counts as false.
  const step table[] = {
      {"print(is_quiet()) set_quiet(true) print(is_quiet()) "
       "local e = engine:spawn() e.pixmap = 'images/corners.avif' e.pixmap = 'images/corners.avif' "
       "engine:destroy(e) e = nil collectgarbage() io.write('written\\n')",
       "false\ntrue\nwritten\n"},
      {"set_quiet(1) engine:spawn().pixmap = 'images/corners.avif' set_quiet(false) "
       "engine:spawn().pixmap = 'images/corners.avif' print(is_quiet())",
       "[pixmappool] cache hit: images/corners.avif\nfalse\n"},
      {"set_quiet(nil) engine:spawn().pixmap = 'images/corners.avif'",
       "[pixmappool] cache miss: images/corners.avif\n"},
  };
  for (const auto& [script, printed] : table) {
    EXPECT_EQ(run_saving(game_prelude + script), printed) << script;
    // Resets the error state of std::cout, since the first row ends while still quiet and must not
    // mute a later one.
    std::cout.clear();
  }
}
