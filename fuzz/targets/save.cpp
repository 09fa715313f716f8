// The saved files (savedir) under a sequence of operations the input spells: writes, reads,
// lists and removes with any names and contents, entries planted by hand in the folder (links
// out of it, folders, pipes, files past the bound, temporary files of other runs), and the folder
// opened again. Beyond crashes and sanitizer reports, it aborts when a name that is no valid name
// is taken, when anything appears outside the folder or the file a link points to changes, when a
// read gives other bytes than the last write of that name, or when a listing holds a name that is
// not valid, is out of order, or misses a file the game wrote.
#include "files/savedir.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace fs = std::filesystem;

[[noreturn]] void finding(const char* what, const std::string& name) {
  std::fprintf(stderr, "save: %s: %s\n", what, name.c_str());
  std::abort();
}

struct place {
  place() {
    std::string pattern = (fs::temp_directory_path() / "lunette-fuzz-save-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    root = pattern;
    std::ofstream(root / "outside") << "untouched";
  }
  ~place() { fs::remove_all(root); }
  fs::path root;
};

class reader {
public:
  reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool done() const { return at_ >= size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string bytes(size_t count) {
    count = std::min(count, size_ - std::min(at_, size_));
    std::string text(reinterpret_cast<const char*>(data_ + at_), count);
    at_ += count;
    return text;
  }

private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void check_outside(const fs::path& root) {
  for (const auto& entry : fs::directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    if (name != "saves" && name != "outside") {
      finding("an entry appeared outside the folder", name);
    }
  }
  std::ifstream file(root / "outside");
  const std::string content{std::istreambuf_iterator<char>(file), {}};
  if (content != "untouched") {
    finding("the file outside changed", content);
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static place here;
  const fs::path folder = here.root / "saves";
  fs::remove_all(folder);
  reader input(data, size);
  std::map<std::string, std::string> written;
  try {
    auto saves = std::make_unique<savedir>(folder.string());
    for (int step = 0; step < 64 && !input.done(); ++step) {
      const uint8_t op = input.byte() % 10;
      const std::string name = input.bytes(input.byte() % 80);
      const bool valid = savedir::valid_name(name);
      const fs::path planted = folder / (name.find('\0') == std::string::npos ? name : "x");
      try {
        switch (op) {
        case 0: {
          size_t length = input.byte();
          length = length * 256 + input.byte();
          const std::string content = input.bytes(length);
          saves->write(name, content);
          written[name] = content;
          break;
        }
        case 1: {
          const auto content = saves->read(name);
          const auto found = written.find(name);
          if (found != written.end() && content != found->second) {
            finding("a read gave other bytes than the last write", name);
          }
          break;
        }
        case 2:
          saves->remove(name);
          written.erase(name);
          break;
        case 3: {
          const auto names = saves->list();
          for (size_t i = 0; i < names.size(); ++i) {
            if (!savedir::valid_name(names[i]) || (i > 0 && !(names[i - 1] < names[i]))) {
              finding("a listing holds a bad or unsorted name", names[i]);
            }
          }
          for (const auto& [kept, content] : written) {
            if (std::find(names.begin(), names.end(), kept) == names.end()) {
              finding("a listing misses a written file", kept);
            }
          }
          break;
        }
        // Planted by hand, below the folder only; a name that reaches out is not planted.
        case 4:
        case 5:
        case 6:
        case 7:
          if (!valid) {
            break;
          }
          written.erase(name);
          fs::remove_all(planted);
          if (op == 4) {
            fs::create_symlink(here.root / "outside", planted);
          } else if (op == 5) {
            fs::create_directory(planted);
          } else if (op == 6) {
            mkfifo(planted.c_str(), 0600);
          } else {
            std::ofstream(planted) << std::string(savedir::max_file_bytes + 1, 'x');
          }
          break;
        case 8:
          std::ofstream(folder / (".tmp." + std::to_string(input.byte()) + ".x")) << "left";
          break;
        case 9:
          saves = std::make_unique<savedir>(folder.string());
          break;
        }
        if (!valid && op <= 2) {
          finding("a name that is not valid was taken", name);
        }
      } catch (const std::runtime_error&) {
        // The operation was refused; what the folder held stays as the model has it.
      }
      check_outside(here.root);
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}
