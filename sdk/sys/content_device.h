// The file device that serves one open content package: a host folder whose
// files are read in place, while a file opened for writing is written to a
// temporary file beside it that replaces the old file only when it is closed
// after every write succeeded. A process that dies during a write, or a write
// that fails, leaves the previous file as it was. A file that every write
// reached but that could not take its place when it was closed is remembered
// by the device (replace_failed), so that the package's close can report it.
#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "rex/filesystem/host_path_device.h"

namespace sdk::sys {

class ContentDevice final : public rex::filesystem::Device {
 public:
  ContentDevice(std::string mount_path, std::filesystem::path package_folder);

  bool Initialize() override { return folder_.Initialize(); }
  bool read_only() const override { return false; }

  rex::filesystem::OpenResult Open(std::string_view path, rex::filesystem::FileAccess access,
                                   rex::filesystem::Disposition disposition) override;
  std::optional<rex::filesystem::EntryInfo> Stat(std::string_view path) override { return folder_.Stat(path); }
  std::optional<std::vector<rex::filesystem::EntryInfo>> List(std::string_view folder) override {
    return folder_.List(folder);
  }
  rex::filesystem::FsError Move(std::string_view from, std::string_view to) override { return folder_.Move(from, to); }

  // Whether a file written here was closed with all its writes done but could
  // not take its place (the previous file was kept).
  bool replace_failed() const { return replace_failed_->load(); }

 private:
  rex::filesystem::HostPathDevice folder_;
  std::shared_ptr<std::atomic<bool>> replace_failed_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace sdk::sys
