// The folder trees of the fuzz targets that read folders (the mods folder): an
// input's text made into folders, files, links and FIFOs below a scratch folder,
// one entry a line:
//   d PATH          a folder
//   f PATH CONTENT  a file holding the rest of the line
//   l PATH TARGET   a link to TARGET: below the scratch folder when TARGET begins
//                   with '/', else beside the link
//   p PATH          a FIFO
// PATH and TARGET are names joined by '/', none of them empty, "." or "..", so that
// nothing made, and nothing a link reaches, lies outside the scratch folder. Parents
// are made as needed; a line that does not fit and an entry the file system refuses
// (a name taken, a parent that is a file or a looping link) are passed over.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace qvr1::fuzz {

inline constexpr size_t kFolderTreeMaxEntries = 64;

// The relative path of plain names joined by '/'; nothing when a name is empty, "." or ".." or holds a NUL.
inline std::optional<std::filesystem::path> FolderTreePath(std::string_view text) {
  std::filesystem::path path;
  while (true) {
    const size_t slash = text.find('/');
    const std::string_view name = text.substr(0, slash);
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string_view::npos) return std::nullopt;
    path /= std::string(name);
    if (slash == std::string_view::npos) return path;
    text.remove_prefix(slash + 1);
  }
}

// Empties the scratch folder (links are removed, never followed).
inline void ClearFolderTree(const std::filesystem::path& scratch) {
  std::error_code error;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(scratch, error)) {
    std::filesystem::remove_all(entry.path(), error);
  }
}

inline void MakeFolderTreeEntry(const std::filesystem::path& scratch, std::string_view line) {
  if (line.size() < 3 || line[1] != ' ') return;
  const char kind = line[0];
  line.remove_prefix(2);
  const size_t space = line.find(' ');
  const std::optional<std::filesystem::path> relative = FolderTreePath(line.substr(0, space));
  const std::string_view rest = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
  if (!relative) return;
  const std::filesystem::path path = scratch / *relative;
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) return;
  switch (kind) {
    case 'd':
      std::filesystem::create_directory(path, error);
      return;
    case 'f':
      if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        std::ofstream(path, std::ios::binary).write(rest.data(), static_cast<std::streamsize>(rest.size()));
      }
      return;
    case 'l': {
      const bool rooted = rest.starts_with('/');
      const std::optional<std::filesystem::path> target = FolderTreePath(rooted ? rest.substr(1) : rest);
      if (target) std::filesystem::create_symlink(rooted ? scratch / *target : *target, path, error);
      return;
    }
    case 'p':
      mkfifo(path.c_str(), 0600);
      return;
    default:
      return;
  }
}

// Empties the scratch folder and makes the input's tree in it.
inline void MakeFolderTree(const std::filesystem::path& scratch, std::string_view text) {
  ClearFolderTree(scratch);
  for (size_t entries = 0; entries < kFolderTreeMaxEntries && !text.empty(); ++entries) {
    const size_t end = text.find('\n');
    MakeFolderTreeEntry(scratch, text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
}

}  // namespace qvr1::fuzz
