/*
 * Puts the chosen region's folder in the place of the guest's "us" folder by mounting a host
 * folder at that path. ApplyRegionMount drops an earlier mount, then registers a new device when
 * the setting names another region and IsRegionFolder accepts it. The runtime and its file system
 * have to exist by then; otherwise nothing is changed.
 */
#include "src/region/region_mount.h"

#include <filesystem>
#include <memory>
#include <string>

#include "rex/filesystem/host_path_device.h"
#include "rex/logging/log.h"
#include "rex/runtime/runtime.h"
#include "src/launcher/settings/user_flags.h"

namespace qvr1 {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRegionMountPath = "\\Device\\Harddisk0\\Partition1\\us";

// The region's folder when it is an existing folder directly inside the root
// (links followed); nothing otherwise.
bool IsRegionFolder(const fs::path& root, const std::string& region, const fs::path& folder) {
  const fs::path name(region);
  // On POSIX a backslash is no separator to std::filesystem, so it is tested by hand. "." and ".."
  // have no parent path and need their own test too.
  if (region.find('\\') != std::string::npos || name.has_parent_path() || name.has_root_path() || region == "." ||
      region == "..") {
    return false;
  }
  std::error_code error;
  if (!fs::is_directory(folder, error)) return false;
  // Links are resolved on both sides so that real places are compared. With the root /game, a link
  // /game/eu to /other/eu has the parent /other and is refused.
  const fs::path real_folder = fs::canonical(folder, error);
  if (error) return false;
  const fs::path real_root = fs::canonical(root, error);
  return !error && real_folder.parent_path() == real_root;
}

}  // namespace

bool ApplyRegionMount() {
  rex::Runtime* runtime = rex::Runtime::instance();
  rex::filesystem::VirtualFileSystem* file_system = runtime ? runtime->file_system() : nullptr;
  if (file_system == nullptr) {
    rex::log::Core().warn("ApplyRegionMount: runtime/filesystem not ready");
    return false;
  }
  const std::string region = FLAGS_qvr1_region_storage_();
  rex::log::Core().info("ApplyRegionMount: qvr1_region='{}'", region);
  // Done before the setting is looked at, so that going back to "us" removes an earlier region's
  // device. The failures below return without putting it back.
  file_system->UnregisterDevice(kRegionMountPath);
  if (region.empty() || region == "us") {
    rex::log::Core().info("ApplyRegionMount: no override, using default us");
    return true;
  }
  const fs::path root = runtime->game_data_root_absolute();
  const fs::path folder = root / region;
  if (!IsRegionFolder(root, region, folder)) {
    rex::log::Core().warn("ApplyRegionMount: region folder '{}' does not exist at {}", region, folder.string());
    return false;
  }
  auto device = std::make_unique<rex::filesystem::HostPathDevice>(kRegionMountPath, folder, true, false);
  // The device is registered only once it has initialized; registering hands its ownership over.
  if (!device->Initialize()) {
    rex::log::Core().warn("ApplyRegionMount: failed to initialize device for {}", folder.string());
    return false;
  }
  if (!file_system->RegisterDevice(std::move(device))) {
    rex::log::Core().warn("ApplyRegionMount: failed to register device for {}", folder.string());
    return false;
  }
  rex::log::Core().info("ApplyRegionMount: MOUNTED {} at {}", folder.string(), kRegionMountPath);
  return true;
}

}  // namespace qvr1
