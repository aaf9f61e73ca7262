// Checks of loaded model and motion files before the model code uses them.
// Every address a file's records hold must lie inside the file that holds it
// (FileExtentAround: the bytes the loader loaded, as its handle records them,
// or, for a file its owner took over from a request without a handle, the pool
// block the owner holds). A file that fails is refused whole, with a logged
// error naming it, and nothing of it is used.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "game/render/resources/loaded_file.h"

class FileRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The extent of the file that holds an address.
class FileRange {
 public:
  // The file that holds `address` (FileExtentAround); refused when there is none.
  explicit FileRange(uint32_t address);

  // Refuses unless `length` bytes from `at` lie inside the file.
  void Require(uint32_t at, uint64_t length, const char* what) const;
  // Refuses unless a zero-terminated name of at most `capacity` bytes lies at `at`.
  void RequireName(uint32_t at, uint32_t capacity, const char* what) const;

 private:
  uint32_t start_ = 0;
  uint32_t size_ = 0;
};

// Runs `check` on the file at `file`; false (and a logged error naming the
// file, its kind and the caller) when it refuses the file.
template <typename Check>
bool FileAccepted(const char* kind, uint32_t file, const char* user, Check check);

void LogRefusedFile(const char* kind, uint32_t file, const char* user, const std::string& reason);

template <typename Check>
bool FileAccepted(const char* kind, uint32_t file, const char* user, Check check) {
  try {
    check(FileRange(file));
    return true;
  } catch (const FileRefused& refused) {
    LogRefusedFile(kind, file, user, refused.what());
    return false;
  }
}
