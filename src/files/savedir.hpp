// savedir: one game's folder of saved files, outside the game tree. Names are checked against a
// short whitelist and every file is reached through the folder's own descriptor with links
// refused, so no name leads out of it. A write goes to a temporary file in the same folder,
// flushed to disk and renamed over the old one, then the folder is flushed: a crash, a kill or a
// full disk in the middle leaves the previous version whole.
#pragma once

#include "platform/noncopyable.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class savedir : noncopyable {
public:
  // Saves are settings and scores: these bound what a game that writes in a loop by mistake can
  // leave on the player's disk.
  static constexpr std::size_t max_file_bytes = std::size_t{1} << 20;
  static constexpr std::size_t max_files = 256;
  static constexpr std::size_t max_name_bytes = 64;

  // Opens the folder at `path`, an absolute path, making it and its missing parents (mode 0700).
  // Temporary files that a killed run left are removed. Throws std::runtime_error.
  explicit savedir(std::string path);
  ~savedir();

  const std::string& path() const { return path_; }

  // 1 to max_name_bytes letters, digits, '.', '_' or '-', not starting with '.': no separator,
  // no "..", no hidden file, and never the name of a temporary file.
  static bool valid_name(std::string_view name);
  // Throws the "name not allowed" error of `call` unless the name is valid.
  static void check_name(std::string_view call, std::string_view name);

  // Replaces or creates the file atomically. Throws on a bad name, more than max_file_bytes, a
  // new file past max_files, or a failure of the system; the old content is then unchanged.
  void write(const std::string& name, std::string_view bytes);
  // The file's content, or nothing when there is no such file. Throws on a bad name, a link, a
  // folder or other non-file, more than max_file_bytes, or a failure of the system.
  std::optional<std::string> read(const std::string& name) const;
  // The saved files' names, sorted.
  std::vector<std::string> list() const;
  // Whether there was such a file to remove. Throws on a bad name or a failure of the system.
  bool remove(const std::string& name);
  // Whether the folder has been removed since it was opened (by the player, say): a new savedir
  // makes it again.
  bool gone() const;

  // $XDG_DATA_HOME/lunette/<identity>, or ~/.local/share/lunette/<identity> when XDG_DATA_HOME
  // is unset, empty or relative. Throws when neither it nor HOME is an absolute path.
  static std::string location(std::string_view identity);
  // A valid identity made from the mounted game tree's name (its last path element, without a
  // ".zip"); "game" when nothing usable is left.
  static std::string default_identity();

private:
  void flush_folder(std::string_view name) const;
  void remove_leftovers() const;

  std::string path_;
  int folder_;
};
