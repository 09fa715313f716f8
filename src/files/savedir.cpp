/*
 * Keeps a game's saved files in one flat folder, held open by a descriptor from construction to
 * destruction; file calls work relative to it, while the stored path serves error messages. A
 * write fills a temporary file, flushes it and renames it over the old one, so a reader finds
 * either the old content or the new. Names are checked before they reach the system, and the
 * static functions at the end work out where the folder lies.
 */
#include "files/savedir.hpp"

#include "platform/failure.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <physfs.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A temporary file is ".tmp.<pid>.<name>": its leading '.' keeps it out of every valid name, and
// the pid tells a live writer's from a killed one's.
constexpr std::string_view temporary_prefix = ".tmp.";

std::string temporary_name(const std::string& name) {
  return fmt::format("{}{}.{}", temporary_prefix, getpid(), name);
}

std::runtime_error system_failure(std::string_view call, std::string_view what,
                                  const std::string& path, int error) {
  return failure::error(call, what, path, std::strerror(error));
}

// Owns one file descriptor and closes it on every way out of a scope, exceptions included. A
// negative value, from a failed open, is held but not closed.
class descriptor : noncopyable {
public:
  explicit descriptor(int fd) : fd_(fd) {}
  ~descriptor() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  int get() const { return fd_; }
  // Closes now, for the close's own result: a write may fail only there.
  int release_and_close() {
    const int result = close(fd_);
    // Keeps the destructor from closing the number again, when it may already belong to another
    // file.
    fd_ = -1;
    return result;
  }

private:
  int fd_;
};

// Writes all of `bytes`, through interrupted and short writes; 0 or the errno of the failure.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return errno;
    }
    // A short write leaves the rest for the next turn: 4 of 10 bytes written leaves 6.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return 0;
}

bool absolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

// Plain ASCII ranges, so the locale has no say. '/' is not among them, which keeps a valid name
// inside the folder.
bool allowed(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}
} // namespace

// The search starts at 1 to skip the leading slash: "/a/b" makes "/a", then "/a/b", where no slash
// is left and the loop ends.
savedir::savedir(std::string path) : path_(std::move(path)), folder_(-1) {
  // Each missing element is made in turn; one that exists already is fine.
  for (size_t slash = path_.find('/', 1);; slash = path_.find('/', slash + 1)) {
    const std::string prefix = path_.substr(0, slash);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) {
      throw system_failure("mkdir", "error while making the folder of saved files", prefix, errno);
    }
    if (slash == std::string::npos) {
      break;
    }
  }
  // O_DIRECTORY refuses a plain file at the path, which EEXIST above lets through.
  folder_ = open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) {
    throw system_failure("open", "error while opening the folder of saved files", path_, errno);
  }
  remove_leftovers();
}

savedir::~savedir() {
  close(folder_);
}

// Refusing a leading '.' also rules out "." and "..", and keeps the temporary files out of list().
bool savedir::valid_name(std::string_view name) {
  if (name.empty() || name.size() > max_name_bytes || name[0] == '.') {
    return false;
  }
  return std::all_of(name.begin(), name.end(), allowed);
}

void savedir::check_name(std::string_view call, std::string_view name) {
  if (!valid_name(name)) {
    throw failure::error(call, "name not allowed", name,
                         fmt::format("a saved file's name is 1 to {} letters, digits, '.', '_' "
                                     "or '-', not starting with '.'",
                                     max_name_bytes));
  }
}

void savedir::write(const std::string& name, std::string_view bytes) {
  check_name("Save.write", name);
  if (bytes.size() > max_file_bytes) {
    throw failure::error("Save.write", "file larger than a save may be", name,
                         fmt::format("{} bytes is more than {}", bytes.size(), max_file_bytes));
  }
  // Only a new name counts against max_files; replacing an existing save works even when the
  // folder is full.
  struct stat existing {};
  if (fstatat(folder_, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) {
      throw system_failure("fstatat", "error while saving file", path_ + "/" + name, errno);
    }
    if (list().size() >= max_files) {
      throw failure::error("Save.write", "too many saved files", name,
                           fmt::format("{} files is the most a game may keep", max_files));
    }
  }
  const std::string temporary = temporary_name(name);
  // Left by an earlier process of the same pid, killed mid-write.
  unlinkat(folder_, temporary.c_str(), 0);
  // O_EXCL makes the open fail if the name still exists, so the bytes go into a file created here,
  // readable by its owner alone.
  descriptor file(openat(folder_, temporary.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.get() < 0) {
    throw system_failure("openat", "error while saving file", path_ + "/" + temporary, errno);
  }
  // The error number is passed in before unlinkat can overwrite errno. Removing the temporary file
  // leaves the previous save as it was.
  const auto fail = [&](std::string_view call, int error) {
    unlinkat(folder_, temporary.c_str(), 0);
    return system_failure(call, "error while saving file", path_ + "/" + name, error);
  };
  if (const int error = write_all(file.get(), bytes); error != 0) {
    throw fail("write", error);
  }
  // Must come before the rename: otherwise a crash could leave the final name on a file whose
  // content never reached the disk.
  if (fsync(file.get()) != 0) {
    throw fail("fsync", errno);
  }
  if (file.release_and_close() != 0) {
    throw fail("close", errno);
  }
  // Both names are in the same folder, so the rename replaces the old save in one step.
  if (renameat(folder_, temporary.c_str(), folder_, name.c_str()) != 0) {
    throw fail("renameat", errno);
  }
  // The rename changes the folder, not the file, and needs its own flush. If this throws, the new
  // content is already in place under its name.
  flush_folder(name);
}

std::optional<std::string> savedir::read(const std::string& name) const {
  check_name("Save.read", name);
  // Non-blocking, so that a pipe put there cannot hold the game at the open.
  descriptor file(openat(folder_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == ENOENT) {
      return std::nullopt;
    }
    // O_NOFOLLOW reports a link as ELOOP.
    if (errno == ELOOP) {
      throw failure::error("Save.read", "not a saved file", name, "it is a link");
    }
    throw system_failure("openat", "error while reading saved file", path_ + "/" + name, errno);
  }
  struct stat status {};
  if (fstat(file.get(), &status) != 0) {
    throw system_failure("fstat", "error while reading saved file", path_ + "/" + name, errno);
  }
  if (!S_ISREG(status.st_mode)) {
    throw failure::error("Save.read", "not a saved file", name, "it is a folder or a device");
  }
  // Read to one byte past the bound, so that a file that grew since fstat is caught as well.
  std::string content;
  // The extra byte lets the end show without growing: a 100-byte file gets a 101-byte buffer, and
  // the read after byte 100 returns 0.
  content.resize(std::min<size_t>(static_cast<size_t>(status.st_size), max_file_bytes) + 1);
  size_t length = 0;
  while (length < content.size()) {
    const ssize_t got = ::read(file.get(), content.data() + length, content.size() - length);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      throw system_failure("read", "error while reading saved file", path_ + "/" + name, errno);
    }
    if (got == 0) {
      break;
    }
    length += static_cast<size_t>(got);
    // A full buffer still within the bound means the file is longer than fstat said. Doubling goes
    // from 101 to 202 and stops at one byte past the bound.
    if (length == content.size() && length <= max_file_bytes) {
      content.resize(std::min(content.size() * 2, max_file_bytes + 1));
    }
  }
  if (length > max_file_bytes) {
    throw failure::error("Save.read", "file larger than a save may be", name,
                         fmt::format("more than {} bytes", max_file_bytes));
  }
  content.resize(length);
  return content;
}

std::vector<std::string> savedir::list() const {
  std::vector<std::string> names;
  // closedir closes the descriptor it was given, so the stream gets a copy and folder_ stays open.
  const int copy = fcntl(folder_, F_DUPFD_CLOEXEC, 0);
  DIR* folder = copy < 0 ? nullptr : fdopendir(copy);
  if (folder == nullptr) {
    // Saved first, since close may change errno.
    const int error = errno;
    if (copy >= 0) {
      close(copy);
    }
    throw system_failure("fdopendir", "error while listing saved files", path_, error);
  }
  // The copy shares the position of the folder's descriptor: start from the top each time.
  rewinddir(folder);
  while (const dirent* entry = readdir(folder)) {
    struct stat status {};
    // Folders, links and temporary files are left out, and so is a file that vanishes between
    // readdir and fstatat.
    if (valid_name(entry->d_name) &&
        fstatat(folder_, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode)) {
      names.emplace_back(entry->d_name);
    }
  }
  closedir(folder);
  // readdir promises no order; sorting gives callers a stable one.
  std::sort(names.begin(), names.end());
  return names;
}

// A missing file gives false rather than an error. A removal is flushed like a write, so that it
// lasts through a crash.
bool savedir::remove(const std::string& name) {
  check_name("Save.remove", name);
  if (unlinkat(folder_, name.c_str(), 0) != 0) {
    if (errno == ENOENT) {
      return false;
    }
    throw system_failure("unlinkat", "error while removing saved file", path_ + "/" + name, errno);
  }
  flush_folder(name);
  return true;
}

// A deleted folder stays reachable through the open descriptor, but its link count drops to 0.
bool savedir::gone() const {
  struct stat status {};
  return fstat(folder_, &status) != 0 || status.st_nlink == 0;
}

void savedir::flush_folder(std::string_view name) const {
  if (fsync(folder_) != 0) {
    throw system_failure("fsync", "error while saving file", path_ + "/" + std::string(name),
                         errno);
  }
}

// Only tidying, so a folder that cannot be listed is passed over without an error. Names are
// gathered first and unlinked after the scan, so the folder does not change under readdir.
void savedir::remove_leftovers() const {
  const int copy = fcntl(folder_, F_DUPFD_CLOEXEC, 0);
  DIR* folder = copy < 0 ? nullptr : fdopendir(copy);
  if (folder == nullptr) {
    if (copy >= 0) {
      close(copy);
    }
    return;
  }
  std::vector<std::string> leftovers;
  while (const dirent* entry = readdir(folder)) {
    const std::string_view entry_name = entry->d_name;
    if (!entry_name.starts_with(temporary_prefix)) {
      continue;
    }
    // Another run of the same game may be writing it now.
    const long pid = std::strtol(entry->d_name + temporary_prefix.size(), nullptr, 10);
    // strtol stops at the next '.': ".tmp.123.slot" gives 123, and a name without digits gives 0
    // and is removed. Signal 0 delivers nothing and only tests for the process.
    if (pid <= 0 || pid == getpid() || kill(static_cast<pid_t>(pid), 0) != 0) {
      leftovers.emplace_back(entry_name);
    }
  }
  closedir(folder);
  for (const std::string& leftover : leftovers) {
    unlinkat(folder_, leftover.c_str(), 0);
  }
}

std::string savedir::location(std::string_view identity) {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string base;
  // An unset or relative XDG_DATA_HOME is ignored in favour of HOME: "/home/u" gives the base
  // "/home/u/.local/share".
  if (absolute(data)) {
    base = data;
  } else if (const char* home = std::getenv("HOME"); absolute(home)) {
    base = std::string(home) + "/.local/share";
  } else {
    throw failure::error("Save", "no place for saved files", "XDG_DATA_HOME and HOME",
                         "neither is an absolute path");
  }
  // "/data//" becomes "/data". A lone "/" is kept here and turned into an empty base below, so the
  // result does not start with two slashes.
  while (base.size() > 1 && base.back() == '/') {
    base.pop_back();
  }
  return fmt::format("{}/lunette/{}", base == "/" ? "" : base, identity);
}

// Derives a valid name from the first entry of the PhysFS search path: "/games/..My Game.zip"
// becomes "..My Game", then "..My-Game", then "My-Game".
std::string savedir::default_identity() {
  std::string tree;
  if (char** paths = PHYSFS_getSearchPath(); paths != nullptr) {
    if (paths[0] != nullptr) {
      tree = paths[0];
    }
    PHYSFS_freeList(paths);
  }
  while (!tree.empty() && tree.back() == '/') {
    tree.pop_back();
  }
  // Without a slash, find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole
  // string.
  tree = tree.substr(tree.find_last_of('/') + 1);
  if (tree.size() > 4 && tree.ends_with(".zip")) {
    tree.resize(tree.size() - 4);
  }
  std::replace_if(
      tree.begin(), tree.end(), [](char c) { return !allowed(c); }, '-');
  // A name of dots alone is erased entirely, and the last line then falls back to "game".
  tree.erase(0, tree.find_first_not_of('.'));
  tree.resize(std::min(tree.size(), max_name_bytes));
  return valid_name(tree) ? tree : "game";
}
