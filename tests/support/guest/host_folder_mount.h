// A host folder made a guest device for the file services, as the tests and
// benches that read real files set it up.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "rex/filesystem/host_path_device.h"
#include "rex/filesystem/virtual_file_system.h"
#include "sdk/sys/files.h"

namespace qvr1::testing {

// Mounts `folder` at `mount_path` in `vfs` and hands `vfs` to the file services
// (the caller detaches it with sdk::sys::AttachFileSystem(nullptr)). False, with
// nothing handed over, when the folder cannot be mounted.
inline bool AttachHostFolder(rex::filesystem::VirtualFileSystem& vfs, const std::filesystem::path& folder,
                             bool read_only, const std::string& mount_path = "hdd:") {
  auto device = std::make_unique<rex::filesystem::HostPathDevice>(mount_path, folder, read_only);
  if (!device->Initialize() || !vfs.RegisterDevice(std::move(device))) return false;
  sdk::sys::AttachFileSystem(&vfs);
  return true;
}

}  // namespace qvr1::testing
