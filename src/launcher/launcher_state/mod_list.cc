/*
 * Caches the mod list and walks the mods again only when a text made of names and write times
 * differs from the last one. Current() drives it: it limits how often the check runs, compares
 * Signature() with the stored text, then calls ScanMods. The list is replaced in place, so a
 * reference returned earlier shows the new contents after a scan.
 */
#include "src/launcher/launcher_state/mod_list.h"

#include <fmt/format.h>

#include <system_error>

namespace qvr1::launcher {
namespace {

namespace fs = std::filesystem;

// The write time of a path as text; empty when it cannot be read (absent).
std::string WriteTime(const fs::path& path) {
  std::error_code error;
  const fs::file_time_type time = fs::last_write_time(path, error);
  return error ? std::string() : std::to_string(time.time_since_epoch().count());
}

}  // namespace

ModList::ModList(fs::path root, std::chrono::steady_clock::duration check_interval)
    : root_(std::move(root)), check_interval_(check_interval) {}

std::string ModList::Signature() const {
  std::string signature = WriteTime(root_);
  std::error_code error;
  for (fs::directory_iterator it(root_, error), end; !error && it != end; it.increment(error)) {
    const fs::path& folder = it->path();
    fmt::format_to(std::back_inserter(signature), "|{}:{}:{}", folder.filename().string(), WriteTime(folder),
                   WriteTime(folder / "manifest.txt"));
  }
  return signature;
}

const std::vector<ModInfo>& ModList::Current() {
  const auto now = std::chrono::steady_clock::now();
  if (!rescan_requested_ && last_check_ && now - *last_check_ < check_interval_) return mods_;
  last_check_ = now;
  // Taken before the scan, so a change to these names or times made while ScanMods runs still
  // differs at a later check.
  std::string signature = Signature();
  if (!rescan_requested_ && signature == signature_) return mods_;
  rescan_requested_ = false;
  signature_ = std::move(signature);
  mods_ = ScanMods(root_, &warned_);
  ++scans_;
  return mods_;
}

}  // namespace qvr1::launcher
