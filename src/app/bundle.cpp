#include "app/bundle.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

std::optional<std::string> bundled_game() {
  std::error_code failed;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) {
    return std::nullopt;
  }
  std::ifstream file(self, std::ios::binary);
  // The end of central directory record: its signature, then 16 bytes, then the comment's
  // length, here 0, last in the file.
  constexpr std::array<uint8_t, 4> signature{0x50, 0x4b, 0x05, 0x06};
  std::array<char, 22> record{};
  if (!file.seekg(-static_cast<std::streamoff>(record.size()), std::ios::end) ||
      !file.read(record.data(), record.size())) {
    return std::nullopt;
  }
  for (size_t i = 0; i < signature.size(); ++i) {
    if (static_cast<uint8_t>(record[i]) != signature[i]) {
      return std::nullopt;
    }
  }
  if (record[20] != 0 || record[21] != 0) {
    return std::nullopt;
  }
  return self.string();
}
