/*
 * Saves the contents of a settings file that could not be applied and words the message about it.
 * KeepDamagedCopy looks for a free numbered name beside the file and records the outcome in the
 * fields of DamagedSettings. DamagedSettingsNotice then picks its text by which of those fields is
 * filled.
 */
#include "src/launcher/settings/damaged_settings.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>
#include <system_error>

#include "rex/filesystem/file_replacement.h"
#include "rex/logging/log.h"

namespace qvr1::settings {
namespace {

namespace fs = std::filesystem;

// Copies beyond this many would each be a new damaged file; past it nothing is copied.
constexpr int kMaxDamagedCopies = 99;

fs::path CopyName(const fs::path& file, int number) {
  fs::path name = file;
  name += number == 1 ? std::string(".damaged") : fmt::format(".damaged-{}", number);
  return name;
}

bool SameContents(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // Comparing sizes first avoids reading files that must differ. A failed file_size returns the
  // largest value, so one failure makes the sizes unequal, and the error code catches the case
  // where both fail.
  if (fs::file_size(a, error) != fs::file_size(b, error) || error) return false;
  std::ifstream first(a, std::ios::binary);
  std::ifstream second(b, std::ios::binary);
  return first && second &&
         std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
}

}  // namespace

DamagedSettings KeepDamagedCopy(const fs::path& file, std::string reason) {
  DamagedSettings damaged{file, std::move(reason), {}, {}};
  std::error_code error;
  if (!fs::is_regular_file(file, error)) {
    damaged.folder = fs::is_directory(file, error);
    return damaged;
  }
  for (int number = 1; number <= kMaxDamagedCopies; ++number) {
    const fs::path copy = CopyName(file, number);
    // symlink_status does not follow links, so a link that leads nowhere also counts as a taken
    // name and is not overwritten.
    if (fs::exists(fs::symlink_status(copy, error))) {
      // Meeting the same damaged file again, say at the next start, reuses the earlier copy and
      // does not use up another number.
      if (SameContents(file, copy)) {
        damaged.copy = copy;
        return damaged;
      }
      continue;
    }
    std::string copy_error;
    if (rex::filesystem::CopyFileReplacing(file, copy, &copy_error)) {
      rex::log::Core().warn("qvr1: a copy of the damaged user settings file is kept at {}", copy.string());
      damaged.copy = copy;
    } else {
      damaged.copy_error = std::move(copy_error);
    }
    // A failed copy ends the search as well; higher numbers are tried only when a name is taken by
    // other contents.
    return damaged;
  }
  damaged.copy_error = fmt::format("{} damaged copies are there already", kMaxDamagedCopies);
  return damaged;
}

std::string DamagedSettingsNotice(const DamagedSettings& damaged) {
  const std::string name = damaged.file.filename().string();
  // The order of the tests matters: with neither a copy nor a copy error, the file was not a
  // regular one, and `folder` separates the two remaining cases.
  if (!damaged.copy.empty()) {
    return fmt::format("{} could not be read, so your saved settings were not applied. Its copy is kept at {}.", name,
                       damaged.copy.string());
  }
  if (!damaged.copy_error.empty()) {
    return fmt::format(
        "{} could not be read and no copy of it could be made ({}); settings are not saved until it is "
        "repaired or moved.",
        name, damaged.copy_error);
  }
  if (damaged.folder) {
    return fmt::format(
        "{} is a folder, not a settings file, so no saved settings were applied; settings cannot be saved until it "
        "is moved or removed.",
        name);
  }
  // A FIFO or a device: the saved file takes its place.
  return fmt::format("{} could not be read ({}); saving replaces it.", name, damaged.reason);
}

}  // namespace qvr1::settings
