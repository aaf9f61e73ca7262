// A user settings file that could not be applied is never lost: a copy of it is
// kept beside it under a name that no save writes, and the launcher tells the
// player where. While no copy could be made, saves leave the file alone.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace qvr1::settings {

struct DamagedSettings {
  std::filesystem::path file;  // the settings file that was not applied
  std::string reason;          // why it was not applied
  std::filesystem::path copy;  // where its copy is kept; empty when none was made
  std::string copy_error;      // why no copy was made
  bool folder = false;         // a folder stands where the file should be: no save can replace it
};

// Keeps a copy of a damaged regular file as "<file>.damaged", or "<file>.damaged-2"
// and so on when an earlier copy with other contents holds that name; a copy with
// the same contents is kept as it is. A file that is no regular file has nothing to
// keep (copy and copy_error stay empty).
DamagedSettings KeepDamagedCopy(const std::filesystem::path& file, std::string reason);

// The launcher's notice: what happened to the file and where its copy is.
std::string DamagedSettingsNotice(const DamagedSettings& damaged);

}  // namespace qvr1::settings
