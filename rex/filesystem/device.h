// Devices of the virtual file system and the files they open.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rex::filesystem {

enum class FsError {
  kNone,
  kNotFound,      // the file is not there (also: the path leaves its device)
  kPathNotFound,  // a folder on the way is not there
  kAlreadyExists,
  kAccessDenied,  // read-only device, or the host's permissions refuse the access
  kNotAFile,      // a folder, a FIFO or a device opened as a file
  kIoError,
};

enum class FileAccess : uint32_t { kRead = 1, kWrite = 2, kReadWrite = 3 };

enum class Disposition : uint32_t {
  kCreateNew = 1,
  kCreateAlways = 2,
  kOpenExisting = 3,
  kOpenAlways = 4,
  kTruncateExisting = 5,
};

// Times are in 100 ns units since 1601-01-01, the console's file time.
struct EntryInfo {
  std::string name;
  bool directory = false;
  bool read_only = false;
  uint64_t size = 0;
  uint64_t write_time = 0;
};

class File {
 public:
  virtual ~File() = default;
  // Bytes moved, or nullopt on an I/O error. A read at or past the end moves 0 bytes.
  virtual std::optional<uint32_t> Read(uint64_t offset, void* buffer, uint32_t size) = 0;
  virtual std::optional<uint32_t> Write(uint64_t offset, const void* data, uint32_t size) = 0;
  virtual std::optional<uint64_t> Length() = 0;
  virtual bool SetLength(uint64_t length) = 0;
  virtual bool Flush() = 0;
  virtual bool SetWriteTime(uint64_t write_time) = 0;
  virtual std::optional<EntryInfo> Info() = 0;
};

struct OpenResult {
  std::unique_ptr<File> file;
  FsError error = FsError::kNone;
  bool created = false;  // the open made a new file
};

class Device {
 public:
  explicit Device(std::string mount_path) : mount_path_(std::move(mount_path)) {}
  virtual ~Device() = default;
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  // The guest path the device serves, such as "\Device\Harddisk0\Partition1\us".
  const std::string& mount_path() const { return mount_path_; }

  // Prepares the device; false when it cannot serve (its folder is missing).
  virtual bool Initialize() = 0;
  virtual bool read_only() const = 0;

  // Paths are relative to the mount path.
  virtual OpenResult Open(std::string_view path, FileAccess access, Disposition disposition) = 0;
  virtual std::optional<EntryInfo> Stat(std::string_view path) = 0;
  // The entries of a folder, or nullopt when it is no folder.
  virtual std::optional<std::vector<EntryInfo>> List(std::string_view folder) = 0;
  virtual FsError Move(std::string_view from, std::string_view to) = 0;
  // The host file or folder a path names, to show a person; nullopt for a device of no host folder.
  virtual std::optional<std::filesystem::path> HostPath(std::string_view /*path*/) const { return std::nullopt; }

 private:
  std::string mount_path_;
};

}  // namespace rex::filesystem
