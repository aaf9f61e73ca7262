// The mods the launcher's Mods tab lists. The folder tree of every mod is walked
// only when the mods folder changes (a mod added, removed, renamed, enabled or
// disabled, or its manifest rewritten) or when a rescan is asked for, never on
// every frame; whether it changed is looked at, by the names and times of the
// mods folder's entries, at most once per check interval. A folder that cannot
// be read is warned about once.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "src/mods/mods_folder.h"

namespace qvr1::launcher {

class ModList {
 public:
  explicit ModList(std::filesystem::path root,
                   std::chrono::steady_clock::duration check_interval = std::chrono::seconds(1));

  // The list, read again first when the folder changed or a rescan was asked for.
  const std::vector<ModInfo>& Current();
  // The next Current() reads the folder again (after the launcher changed a mod,
  // or on the player's request).
  void RequestRescan() { rescan_requested_ = true; }
  // How often the mods' folders were walked.
  size_t scans() const { return scans_; }

 private:
  // The names and write times of the mods folder, each mod folder and each manifest.
  std::string Signature() const;

  std::filesystem::path root_;
  std::chrono::steady_clock::duration check_interval_;
  std::optional<std::chrono::steady_clock::time_point> last_check_;
  std::string signature_;
  bool rescan_requested_ = true;
  std::vector<ModInfo> mods_;
  WarnedFolders warned_;
  size_t scans_ = 0;
};

}  // namespace qvr1::launcher
