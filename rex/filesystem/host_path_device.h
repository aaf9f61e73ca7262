// A device that serves a host folder at a guest mount path. Names are found
// without regard to case (unless the device is case-sensitive), and no guest
// path reaches a host file outside the folder: "..", and host links that lead
// out of it, end in "not found".
#pragma once

#include <filesystem>

#include "rex/filesystem/device.h"

namespace rex::filesystem {

// The device error for a host call's errno.
FsError FsErrorFromErrno(int error);

class HostPathDevice final : public Device {
 public:
  HostPathDevice(std::string mount_path, std::filesystem::path host_folder, bool read_only,
                 bool case_sensitive = false);

  // Fails when the host folder is not an existing folder.
  bool Initialize() override;
  bool read_only() const override { return read_only_; }
  const std::filesystem::path& host_folder() const { return root_; }

  OpenResult Open(std::string_view path, FileAccess access, Disposition disposition) override;
  std::optional<EntryInfo> Stat(std::string_view path) override;
  std::optional<std::vector<EntryInfo>> List(std::string_view folder) override;
  FsError Move(std::string_view from, std::string_view to) override;
  std::optional<std::filesystem::path> HostPath(std::string_view path) const override { return ToHostPath(path); }

 private:
  // The host path for a relative guest path, with every existing name matched
  // as the device matches names; nullopt when it would leave the folder.
  std::optional<std::filesystem::path> ToHostPath(std::string_view path) const;
  bool IsInside(const std::filesystem::path& host_path) const;

  std::filesystem::path host_folder_;
  std::filesystem::path root_;  // canonical, set by Initialize
  bool read_only_;
  bool case_sensitive_;
};

}  // namespace rex::filesystem
