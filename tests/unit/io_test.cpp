#include "files/io.hpp"
#include "support.hpp"
#include "tree.hpp"

#include <cstring>
#include <gtest/gtest.h>
#include <physfs.h>

namespace {
// An archive whose one file, "lying.bin", reports a length its content does not have: the
// directory archiver cannot produce short reads or unknown lengths on demand.
struct lying_file {
  PHYSFS_sint64 reported;
  PHYSFS_sint64 available;
  PHYSFS_sint64 position = 0;
};

PHYSFS_sint64 lying_read(PHYSFS_Io* io, void* buffer, PHYSFS_uint64 length) {
  auto* file = static_cast<lying_file*>(io->opaque);
  const auto count =
      std::min<PHYSFS_sint64>(PHYSFS_sint64(length), file->available - file->position);
  std::memset(buffer, 'x', size_t(count));
  file->position += count;
  return count;
}
PHYSFS_sint64 lying_length(PHYSFS_Io* io) {
  return static_cast<lying_file*>(io->opaque)->reported;
}
PHYSFS_sint64 lying_tell(PHYSFS_Io* io) {
  return static_cast<lying_file*>(io->opaque)->position;
}
int lying_seek(PHYSFS_Io*, PHYSFS_uint64) {
  return 0;
}
void lying_destroy(PHYSFS_Io* io) {
  delete static_cast<lying_file*>(io->opaque);
  delete io;
}

struct lying_archive {
  PHYSFS_sint64 reported;
  PHYSFS_sint64 available;
};

lying_archive* current = nullptr;

void* lying_open_archive(PHYSFS_Io*, const char* name, int, int* claimed) {
  if (std::string_view(name).ends_with(".lying")) {
    *claimed = 1;
    return current;
  }
  return nullptr;
}
PHYSFS_Io* lying_open_read(void* opaque, const char* name) {
  if (std::string_view(name) != "lying.bin") {
    PHYSFS_setErrorCode(PHYSFS_ERR_NOT_FOUND);
    return nullptr;
  }
  auto* archive = static_cast<lying_archive*>(opaque);
  auto* io = new PHYSFS_Io{};
  io->opaque = new lying_file{archive->reported, archive->available};
  io->read = lying_read;
  io->seek = lying_seek;
  io->tell = lying_tell;
  io->length = lying_length;
  io->destroy = lying_destroy;
  return io;
}
int lying_stat(void*, const char* name, PHYSFS_Stat* stat) {
  if (std::string_view(name) != "lying.bin") {
    PHYSFS_setErrorCode(PHYSFS_ERR_NOT_FOUND);
    return 0;
  }
  *stat = PHYSFS_Stat{-1, -1, -1, -1, PHYSFS_FILETYPE_REGULAR, 1};
  return 1;
}
PHYSFS_EnumerateCallbackResult lying_enumerate(void*, const char*, PHYSFS_EnumerateCallback,
                                               const char*, void*) {
  return PHYSFS_ENUM_OK;
}
void lying_close_archive(void*) {}
PHYSFS_Io* lying_no_write(void*, const char*) {
  return nullptr;
}
int lying_no_change(void*, const char*) {
  return 0;
}

void mount_lying(lying_archive& archive) {
  static const PHYSFS_Archiver archiver = {
      0,
      {"LYING", "test archive with a false length", "lunette", "", 0},
      lying_open_archive,
      lying_enumerate,
      lying_open_read,
      lying_no_write,
      lying_no_write,
      lying_no_change,
      lying_no_change,
      lying_stat,
      lying_close_archive};
  current = &archive;
  ASSERT_NE(PHYSFS_registerArchiver(&archiver), 0)
      << PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
  // The archive's own bytes: nothing any archiver can read, so ours claims it by its name.
  static PHYSFS_Io empty = {0,
                            nullptr,
                            [](PHYSFS_Io*, void*, PHYSFS_uint64) -> PHYSFS_sint64 { return 0; },
                            nullptr,
                            [](PHYSFS_Io*, PHYSFS_uint64) { return 1; },
                            [](PHYSFS_Io*) -> PHYSFS_sint64 { return 0; },
                            [](PHYSFS_Io*) -> PHYSFS_sint64 { return 0; },
                            nullptr,
                            nullptr,
                            [](PHYSFS_Io*) {}};
  ASSERT_NE(PHYSFS_mountIo(&empty, "test.lying", "/", 1), 0)
      << PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
}

// Why reading `name` fails.
std::string read_error(const std::string& name) {
  return message_of([&name] { io::read(name); });
}
} // namespace

TEST(io, reads_exact_bytes_without_terminator) {
  const std::string content("a\0b\xff\n", 5);
  tree t;
  t.file("data/blob.bin", content).file("empty.txt", "").mount();
  const auto bytes = io::read("data/blob.bin");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
  EXPECT_TRUE(io::read("empty.txt").empty());
}

TEST(io, missing_file_lists_root_then_fails) {
  tree t;
  t.file("images/a.avif", "x").file("readme.txt", "y").mount();
  stdout_capture out;
  const std::string message = read_error("images/none.avif");
  EXPECT_EQ(out.take(), "images\nreadme.txt\n");
  EXPECT_EQ(message,
            "[PHYSFS_openRead] error while opening file: images/none.avif, error: not found");
}

TEST(io, read_other_than_claimed_or_over_the_cap_is_an_error) {
  const struct {
    PHYSFS_sint64 reported, available;
    const char* message;
  } cases[] = {
      {10, 4, "[PHYSFS_readBytes] error while reading file: lying.bin, error: read 4 of 10 bytes"},
      // A claim of a terabyte (a damaged or hostile archive entry) is not allocated up front.
      {PHYSFS_sint64{1} << 40, 4,
       "[PHYSFS_readBytes] error while reading file: lying.bin, error: read 4 of 1099511627776 "
       "bytes"},
      // Longer than one read.
      {(3 << 20) + 5, 3 << 20,
       "[PHYSFS_readBytes] error while reading file: lying.bin, error: read 3145728 of 3145733 "
       "bytes"},
      // More than claimed: an entry that inflates past its length stops one byte after it.
      {10, 1 << 20,
       "[PHYSFS_readBytes] error while reading file: lying.bin, error: more than the 10 bytes "
       "the archive claims"},
      // More than the cap, whatever is claimed: a zip bomb stops a byte past the cap.
      {PHYSFS_sint64{1} << 32, PHYSFS_sint64{io::max_read_bytes} + 1,
       "[PHYSFS_readBytes] error while reading file: lying.bin, error: more than 67108864 "
       "bytes, the most one file may hold"},
      {PHYSFS_sint64{io::max_read_bytes} + 1, PHYSFS_sint64{io::max_read_bytes} + 1,
       "[PHYSFS_readBytes] error while reading file: lying.bin, error: more than 67108864 "
       "bytes, the most one file may hold"},
  };
  for (const auto& c : cases) {
    tree t;
    lying_archive archive{c.reported, c.available};
    mount_lying(archive);
    EXPECT_EQ(read_error("lying.bin"), c.message);
  }
}

TEST(io, long_file_is_read_whole) {
  // Several reads' worth, every byte in its place.
  std::string content(5 << 20, '\0');
  for (size_t i = 0; i < content.size(); ++i) {
    content[i] = char(i * 7 + i / 4096);
  }
  tree t;
  t.file("long.bin", content).mount();
  const auto bytes = io::read("long.bin");
  EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == content);
}

TEST(io, unknown_length_is_an_error_naming_the_file) {
  tree t;
  lying_archive archive{-1, 4};
  mount_lying(archive);
  EXPECT_EQ(
      read_error("lying.bin")
          .rfind("[PHYSFS_fileLength] error while reading the length of file: lying.bin, error: ",
                 0),
      0u);
}

// The game tree as a file: PhysFS's archivers other than zip are gone, so each of these fails to
// mount, at once, where some would mount or, for the HOG below, loop forever.
TEST(io, game_tree_file_of_an_archive_type_other_than_zip_fails_to_mount) {
  using namespace std::string_literals;
  const auto u32 = [](uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  };
  const struct {
    const char* type;
    std::string bytes;
  } cases[] = {
      // One 13-byte name whose size wraps PhysFS's 32-bit position back to the same entry.
      {"HOG", "DHF"s + "aaaaaaaaaaaa\0"s + u32(0xFFFFFFEF)},
      {"GRP", "KenSilverman"s + u32(1) + "main.lua\0\0\0\0"s + u32(0)},
      {"WAD", "IWAD"s + u32(0) + u32(12)},
      {"QPAK", "PACK"s + u32(12) + u32(0)},
      {"MVL", "DMVL"s + u32(0)},
      {"7Z", "7z\xBC\xAF\x27\x1C\0\x04"s + std::string(24, '\0')},
      {"ISO9660", std::string(32768, '\0') +
                      "\x01"
                      "CD001\x01"s +
                      std::string(2041, '\0')},
  };
  for (const auto& c : cases) {
    tree t;
    t.file("game", c.bytes);
    const std::string path = (t.root() / "game").string();
    EXPECT_EQ(message_of([&] { io::mount(path.c_str(), "/"); }),
              "[PHYSFS_mount] failed to mount " + path + " to /. reason: unsupported")
        << c.type;
  }
}
