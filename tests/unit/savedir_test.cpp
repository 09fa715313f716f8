/*
 * Tests savedir directly on real folders: which names it takes, its bounds on size and count, and
 * what it does with links, failed writes and leftover temporary files. Each test that touches the
 * disk works in a scratch folder and looks at the result from both sides, through savedir's own
 * calls and through the file system. Refusals are compared as text by way of message_of.
 */
#include "files/savedir.hpp"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
namespace fs = std::filesystem;

// A scratch folder, removed with all it holds.
class scratch {
public:
  // mkdtemp writes the chosen name over the six X's in place, so the pattern has to be a writable
  // string. path_ is set only once the folder exists; if the constructor throws, the destructor
  // does not run and nothing is removed.
  scratch() {
    std::string pattern = (fs::temp_directory_path() / "savedir-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
  }
  // The tests declare the scratch before the savedir, so the savedir is destroyed first and its
  // folder is still there at that point.
  ~scratch() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

private:
  fs::path path_;
};

// A missing file gives an empty string, the same as an empty file, so existence needs a check of
// its own.
std::string slurp(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and the
// next line can read it whole.
void put(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Catches std::runtime_error alone; another kind of exception passes through and fails the test. A
// call that succeeds gives "no error", which no expected message equals.
std::string message_of(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return "no error";
}

// An environment variable set for a scope, then put back.
class setting {
public:
  // The old value is copied because setenv may invalidate the pointer getenv returned. A null
  // value means the variable is to be unset.
  setting(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  // An empty optional means the variable did not exist, which differs from one set to an empty
  // string: the first is unset again, the second is set back to "".
  ~setting() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
  // Kept as a pointer, so the name must outlive the object; the callers pass literals.
  const char* name_;
  std::optional<std::string> old_;
};
} // namespace

TEST(savedir, names_that_stay_in_the_folder) {
  struct named {
    std::string name;
    bool valid;
  };
  // 64 characters is the longest name allowed and 65 the first refused. The name with a zero byte
  // is given its length, 8, since a plain literal would stop at "nul" and be valid.
  const std::vector<named> cases = {
      {"score", true},
      {"high-score_2.txt", true},
      {"a", true},
      {std::string(64, 'n'), true},
      {std::string(65, 'n'), false},
      {"", false},
      {".", false},
      {"..", false},
      {"../score", false},
      {"/etc/passwd", false},
      {"saves/score", false},
      {".hidden", false},
      {".tmp.1.score", false},
      {"back\\slash", false},
      {"sp ace", false},
      {std::string("nul\0byte", 8), false},
      {"caf\xc3\xa9", false},
      {"new\nline", false},
  };
  for (const auto& [name, valid] : cases) {
    EXPECT_EQ(savedir::valid_name(name), valid) << name;
  }
}

TEST(savedir, writes_reads_lists_and_removes) {
  scratch dir;
  savedir saves((dir.path() / "made/on/demand").string());
  EXPECT_EQ(saves.read("score"), std::nullopt);
  saves.write("score", "10");
  saves.write("score", "20");
  // The length 4 covers a, the zero byte, b and the newline; without it the text would end after
  // the a.
  saves.write("settings", std::string("a\0b\n", 4));
  saves.write("empty", "");
  EXPECT_EQ(saves.read("score"), "20");
  EXPECT_EQ(saves.read("settings"), std::string("a\0b\n", 4));
  EXPECT_EQ(saves.read("empty"), "");
  EXPECT_EQ(slurp(dir.path() / "made/on/demand/score"), "20");
  EXPECT_EQ(saves.list(), (std::vector<std::string>{"empty", "score", "settings"}));
  EXPECT_TRUE(saves.remove("score"));
  EXPECT_FALSE(saves.remove("score"));
  EXPECT_EQ(saves.read("score"), std::nullopt);
  // The mask drops everything but the nine permission bits. What is left must be 0700, so even a
  // parent folder made on the way is closed to other users.
  EXPECT_EQ(fs::status(dir.path() / "made").permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST(savedir, tells_when_its_folder_was_removed) {
  scratch dir;
  savedir saves((dir.path() / "saves").string());
  EXPECT_FALSE(saves.gone());
  fs::remove_all(dir.path() / "saves");
  EXPECT_TRUE(saves.gone());
  savedir again((dir.path() / "saves").string());
  again.write("score", "1");
  EXPECT_EQ(again.read("score"), "1");
}

// The bounds are checked on both sides: 1048576 bytes is written and read back, one more is
// refused. A refused write must leave the earlier version in place, which is why "big" holds "old"
// before the attempt.
TEST(savedir, refuses_names_sizes_and_counts_past_the_bounds) {
  scratch dir;
  savedir saves(dir.path().string());
  EXPECT_EQ(message_of([&] { saves.write("../escape", "x"); }),
            "[Save.write] name not allowed: ../escape, error: a saved file's name is 1 to 64 "
            "letters, digits, '.', '_' or '-', not starting with '.'");
  // Joined to the folder, the refused name would have landed beside the scratch folder.
  EXPECT_FALSE(fs::exists(dir.path().parent_path() / "escape"));
  // The first 36 characters reach into the name, as far as "/etc/p", so the test leaves the rest
  // of the message open.
  EXPECT_EQ(message_of([&] { saves.read("/etc/passwd"); }).substr(0, 36),
            "[Save.read] name not allowed: /etc/p");
  EXPECT_EQ(message_of([&] { saves.remove(".."); }).substr(0, 32),
            "[Save.remove] name not allowed: ");

  saves.write("big", "old");
  EXPECT_EQ(message_of([&] { saves.write("big", std::string(savedir::max_file_bytes + 1, 'x')); }),
            "[Save.write] file larger than a save may be: big, error: 1048577 bytes is more than "
            "1048576");
  EXPECT_EQ(saves.read("big"), "old");
  saves.write("big", std::string(savedir::max_file_bytes, 'x'));
  EXPECT_EQ(saves.read("big")->size(), savedir::max_file_bytes);
  // A file put there by hand past the bound.
  put(dir.path() / "huge", std::string(savedir::max_file_bytes + 1, 'x'));
  EXPECT_EQ(message_of([&] { saves.read("huge"); }),
            "[Save.read] file larger than a save may be: huge, error: more than 1048576 bytes");

  // Starts from the number of files already listed, so the loop ends with exactly max_files of
  // them and the next new name is the first refused.
  for (size_t i = saves.list().size(); i < savedir::max_files; ++i) {
    saves.write("file" + std::to_string(i), "x");
  }
  EXPECT_EQ(message_of([&] { saves.write("one-more", "x"); }),
            "[Save.write] too many saved files: one-more, error: 256 files is the most a game may "
            "keep");
  // Replacing one is no new file.
  saves.write("big", "new");
  EXPECT_EQ(saves.read("big"), "new");
}

TEST(savedir, links_and_other_entries_lead_nowhere) {
  scratch dir;
  const fs::path folder = dir.path() / "saves";
  // The constructor has to come first: it makes the folder that the link, the folder and the pipe
  // are then put in.
  savedir saves(folder.string());
  put(dir.path() / "outside", "secret");
  fs::create_symlink(dir.path() / "outside", folder / "link");
  fs::create_directory(folder / "folder");
  // A plain blocking open of a pipe with no writer would hang, so this entry also shows that read
  // does not wait on one.
  ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);

  EXPECT_EQ(message_of([&] { saves.read("link"); }),
            "[Save.read] not a saved file: link, error: it is a link");
  EXPECT_EQ(message_of([&] { saves.read("folder"); }),
            "[Save.read] not a saved file: folder, error: it is a folder or a device");
  EXPECT_EQ(message_of([&] { saves.read("pipe"); }),
            "[Save.read] not a saved file: pipe, error: it is a folder or a device");
  EXPECT_EQ(saves.list(), std::vector<std::string>{});
  // Writing replaces the link itself; what it pointed to is untouched.
  saves.write("link", "mine");
  EXPECT_EQ(slurp(dir.path() / "outside"), "secret");
  EXPECT_FALSE(fs::is_symlink(folder / "link"));
  EXPECT_EQ(saves.read("link"), "mine");
  // Removing a link removes the link.
  fs::create_symlink(dir.path() / "outside", folder / "other");
  EXPECT_TRUE(saves.remove("other"));
  EXPECT_TRUE(fs::exists(dir.path() / "outside"));
  // The write gets as far as its final rename, which cannot put a file in place of a folder.
  EXPECT_NE(message_of([&] { saves.write("folder", "x"); }).find("[renameat] error while saving"),
            std::string::npos);
  // Equal to the end iterator means empty: the new file was not moved into the folder either.
  EXPECT_EQ(fs::directory_iterator(folder / "folder"), fs::directory_iterator());
}

TEST(savedir, a_full_disk_leaves_the_old_version_whole) {
  scratch dir;
  savedir saves(dir.path().string());
  saves.write("score", "old");
  // The file size limit fails the write as a full disk does, with EFBIG instead of ENOSPC.
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets the write return an error instead.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = before;
  // Only the soft limit is lowered, so the test may raise it again. At 1000 bytes the limit stops
  // a text of 5000 partway.
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string message = message_of([&] { saves.write("score", std::string(5000, 'n')); });
  // The limit and the handler go back before the checks, whose own output could otherwise run into
  // the limit.
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(message, "[write] error while saving file: " + (dir.path() / "score").string() +
                         ", error: File too large");
  EXPECT_EQ(saves.read("score"), "old");
  // One entry, the score itself, so the failed write also removed its temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(savedir, leftovers_of_killed_writers_go_those_of_live_ones_stay) {
  scratch dir;
  // pid 1 is alive; a pid past the system's largest is not.
  put(dir.path() / ".tmp.1.score", "live");
  put(dir.path() / ".tmp.2147483647.score", "dead");
  put(dir.path() / ".tmp.junk", "dead");
  put(dir.path() / ".other", "kept");
  // The constructor does the clearing, so the files are put there first. A .tmp. name without a
  // pid goes as well, while .other, which lacks that prefix, stays. The live writer's file is kept
  // but not listed.
  savedir saves(dir.path().string());
  EXPECT_TRUE(fs::exists(dir.path() / ".tmp.1.score"));
  EXPECT_FALSE(fs::exists(dir.path() / ".tmp.2147483647.score"));
  EXPECT_FALSE(fs::exists(dir.path() / ".tmp.junk"));
  EXPECT_TRUE(fs::exists(dir.path() / ".other"));
  EXPECT_EQ(saves.list(), std::vector<std::string>{});
}

TEST(savedir, location_under_xdg_data_home_else_home) {
  struct place {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  // An XDG_DATA_HOME that is unset, empty or relative falls back to HOME with .local/share added.
  // A trailing slash does not double, so "/data/" and "/data" give the same place and "/" gives
  // "/lunette/game".
  const std::vector<place> cases = {
      {"/data", "/home/ann", "/data/lunette/game"},
      {"/data/", "/home/ann", "/data/lunette/game"},
      {nullptr, "/home/ann", "/home/ann/.local/share/lunette/game"},
      {"", "/home/ann", "/home/ann/.local/share/lunette/game"},
      {"relative/data", "/home/ann", "/home/ann/.local/share/lunette/game"},
      {"/", "/home/ann", "/lunette/game"},
      {nullptr, nullptr,
       "[Save] no place for saved files: XDG_DATA_HOME and HOME, error: neither is an absolute "
       "path"},
      {"relative", "also/relative",
       "[Save] no place for saved files: XDG_DATA_HOME and HOME, error: neither is an absolute "
       "path"},
  };
  for (const auto& [xdg, home, expected] : cases) {
    // Both settings end with the loop's pass, so each case starts from the real environment.
    const setting data("XDG_DATA_HOME", xdg);
    const setting user("HOME", home);
    std::string got;
    try {
      got = savedir::location("game");
    } catch (const std::runtime_error& e) {
      got = e.what();
    }
    EXPECT_EQ(got, expected) << (xdg ? xdg : "(unset)") << " " << (home ? home : "(unset)");
  }
}
