// Writing a file of the program's own (settings, saves, lists, markers) so that
// a reader never meets it half written: the new content goes to a temporary
// file beside it, under a name no other writer takes (another copy of the
// program on the same folder included), which takes the file's place by rename
// only once every byte reached the disk. A write that fails or stops short (a
// full disk, a quota, the file-size limit) leaves the previous file whole and
// removes the temporary file, and its error names the file and the reason.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rex::filesystem {

class FileReplacement {
 public:
  // Creates the empty temporary file beside `target` ("<name>.<random>.tmp"),
  // with the permissions of the file it replaces, else those a new file gets.
  // It is open for reading and writing. Nothing, with the reason in `error` and
  // errno set, when it cannot be created.
  static std::optional<FileReplacement> Begin(const std::filesystem::path& target, std::string* error);

  FileReplacement(FileReplacement&& other) noexcept;
  FileReplacement& operator=(FileReplacement&&) = delete;
  FileReplacement(const FileReplacement&) = delete;
  ~FileReplacement();  // discards the temporary file unless it was committed

  // Appends the bytes; a short write is taken up again until it fails.
  bool Append(std::string_view bytes, std::string* error);
  // Appends the whole content of the regular file `source`.
  bool AppendContentOf(const std::filesystem::path& source, std::string* error);
  // Forces the temporary file to the disk and renames it over the target. On
  // failure the temporary file is removed and the target is as it was.
  bool Commit(std::string* error);
  // Removes the temporary file; the target is as it was.
  void Discard();

  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& temporary() const { return temporary_; }
  // The open temporary file, for a writer that writes it in place (pwrite).
  int descriptor() const { return descriptor_; }

 private:
  FileReplacement(std::filesystem::path target, std::filesystem::path temporary, int descriptor);
  // Says what failed on which path and why, and discards the temporary file.
  bool Fail(std::string* error, std::string_view doing, int error_number, const std::filesystem::path& path);

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int descriptor_ = -1;   // -1 once closed
  bool pending_ = false;  // the temporary file is there and is no one else's
};

// Writes every byte at the descriptor's position, taking up a short write again;
// false, with errno set, when a write fails.
bool WriteWhole(int descriptor, std::string_view bytes);

// The whole file replaced by `bytes` (FileReplacement); false with the reason in `error`.
bool WriteFileReplacing(const std::filesystem::path& target, std::string_view bytes, std::string* error);
// `target` replaced by a copy of the regular file `source`; false with the reason in `error`.
bool CopyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target, std::string* error);

}  // namespace rex::filesystem
