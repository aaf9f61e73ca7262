// The virtual file system: devices mounted at guest device paths, and
// symbolic links that name one guest path by another ("game:" for
// "\Device\Harddisk0\Partition1"). Lookups ignore the case of ASCII letters.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rex/filesystem/device.h"

namespace rex::filesystem {

// The longest guest path the console's path buffers hold, terminator excluded.
inline constexpr size_t kMaxGuestPathLength = 259;

struct ResolvedPath {
  std::shared_ptr<Device> device;
  std::string relative;  // below the device's mount path
};

// Sees every file opened for reading only, with its guest path after links
// (device mount path and the path below it), and returns the file to hand out:
// the one given, or a view over it.
using ReadFilter = std::function<std::unique_ptr<File>(std::string_view guest_path, std::unique_ptr<File> file)>;

class VirtualFileSystem {
 public:
  // Takes the device; false (and the device is dropped) when its mount path is already taken.
  bool RegisterDevice(std::unique_ptr<Device> device);
  // Removes the device at a mount path; false when there is none.
  bool UnregisterDevice(std::string_view mount_path);

  // Makes `path` stand for `target`; a later link for the same path replaces it.
  void RegisterSymbolicLink(std::string_view path, std::string_view target);
  bool UnregisterSymbolicLink(std::string_view path);

  // The device and device-relative path a guest path names, after links
  // (followed at most a few levels deep); nullopt for no device, a path longer
  // than kMaxGuestPathLength, or a link loop.
  std::optional<ResolvedPath> Resolve(std::string_view guest_path) const;

  // Installs the filter for files opened for reading only; empty removes it.
  void SetReadFilter(ReadFilter filter);

  OpenResult Open(std::string_view guest_path, FileAccess access, Disposition disposition) const;
  std::optional<EntryInfo> Stat(std::string_view guest_path) const;
  std::optional<std::vector<EntryInfo>> List(std::string_view guest_folder) const;
  // The host file a guest path names (Device::HostPath), to show a person.
  std::optional<std::filesystem::path> HostPath(std::string_view guest_path) const;
  // Both paths must be on one device.
  FsError Move(std::string_view from, std::string_view to) const;

 private:
  mutable std::shared_mutex mutex_;
  std::vector<std::shared_ptr<Device>> devices_;
  std::vector<std::pair<std::string, std::string>> links_;
  ReadFilter read_filter_;
};

}  // namespace rex::filesystem
