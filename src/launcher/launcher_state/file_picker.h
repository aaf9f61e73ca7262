// A file-open dialog drawn with ImGui: a folder listing filtered to "*.afs" or
// to all files, a file-name field, and "Abrir" that accepts only an existing
// regular file. A name typed without an extension gets ".afs" under the AFS
// filter. The process's current folder is never changed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qvr1::launcher {

class FilePicker {
 public:
  // Opens the picker in the folder of the given path (the current folder when it has none).
  void Open(const std::string& current_path);
  bool is_open() const { return open_; }
  // Draws the picker while it is open; the chosen file's path (UTF-8) on the frame it is picked.
  std::optional<std::string> Draw();

  // The file that "Abrir" would choose for the typed name; none when it is not an existing file.
  std::optional<std::filesystem::path> Resolve(const std::string& typed_name) const;
  void EnterFolder(const std::filesystem::path& folder);
  void SetFilter(int filter);

  struct Entry {
    std::string name;
    bool folder = false;
  };
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  void Relist();

  bool open_ = false;
  bool popup_requested_ = false;
  std::filesystem::path folder_;
  int filter_ = 0;  // 0 = "*.afs", 1 = "*.*"
  char name_buffer_[260] = {};
  std::vector<Entry> entries_;
  std::string error_;
};

}  // namespace qvr1::launcher
