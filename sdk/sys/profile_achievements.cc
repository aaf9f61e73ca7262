/*
 * Keeps each profile's earned achievements in a text file and mirrors them to the overlay.
 * Recording reads the list, adds the id, replaces the file and then unlocks the id in the overlay.
 * One mutex guards both the root override and the list files; it is not recursive, so the public
 * functions fetch the root before they lock it for file work.
 */
#include "sdk/sys/profile_achievements.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>

#include "rex/cvar/runtime_flags.h"
#include "rex/filesystem/file_replacement.h"
#include "rex/logging/log.h"
#include "rex/runtime/runtime.h"
#include "rex/ui/achievements.h"

namespace sdk::sys {
namespace {

constexpr char kProfilesFolder[] = "profiles";
constexpr char kAchievementsFile[] = "achievements";
constexpr size_t kQuotedWordBytes = 40;  // of a word that is no id, the log quotes this much

struct Storage {
  std::mutex mutex;  // one writer at a time, and no read of a half-replaced list
  std::filesystem::path root;
};

Storage& TheStorage() {
  static Storage storage;
  return storage;
}

std::filesystem::path UserDataRoot() {
  if (const rex::Runtime* runtime = rex::Runtime::instance()) return runtime->paths().user_data_root;
  return FLAGS_user_data_root_storage_();
}

// The XUID becomes 16 upper-case hex digits with leading zeros: 255 gives the folder
// 00000000000000FF.
std::filesystem::path ListPath(const std::filesystem::path& root, uint64_t xuid) {
  return root / fmt::format("{:016X}", xuid) / kAchievementsFile;
}

// The list's ids: each word (the text between blanks and line breaks) that is a decimal id of 32 bits, as the list
// is written. Any other word ("x", "-1", "4294967296") is skipped, logged, and the ids after it are kept.
std::set<uint32_t> ReadList(const std::filesystem::path& path) {
  std::set<uint32_t> earned;
  std::ifstream in(path);
  size_t skipped = 0;
  std::string first_skipped;
  for (std::string word; in >> word;) {
    uint32_t id = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, id);
    // Both tests are needed: "12abc" parses as 12 without an error but stops before the end, while
    // "4294967296" is read to its end but is out of range.
    if (error == std::errc{} && stop == end) {
      earned.insert(id);
    } else if (skipped++ == 0) {
      first_skipped = word.substr(0, kQuotedWordBytes);
    }
  }
  if (skipped > 0) {
    rex::log::Core().warn("the achievement list {}: {} words are no achievement id and are skipped (the first is {:?})",
                          path.string(), skipped, first_skipped);
  }
  return earned;
}

bool WriteList(const std::filesystem::path& path, const std::set<uint32_t>& earned) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  // The error code is tested rather than the return value, because create_directories also returns
  // false when the folder already exists.
  if (error) {
    rex::log::Core().error("cannot make the profile folder {}: {}", path.parent_path().string(), error.message());
    return false;
  }
  std::string text;
  for (uint32_t id : earned) text += fmt::format("{}\n", id);
  std::string reason;
  if (!rex::filesystem::WriteFileReplacing(path, text, &reason)) {
    rex::log::Core().error("the achievement list is not saved: {}", reason);
    return false;
  }
  return true;
}

void UnlockInOverlay(uint32_t id) {
  // A false result is taken to mean that the overlay does not know the id, so it is declared under
  // a generic title and unlocked again.
  if (!rex::ui::UnlockAchievement(id)) {
    rex::ui::DeclareAchievement(id, fmt::format("Achievement {}", id), "");
    rex::ui::UnlockAchievement(id);
  }
}

}  // namespace

std::filesystem::path ProfileStorageRoot() {
  Storage& storage = TheStorage();
  {
    std::lock_guard lock(storage.mutex);
    if (!storage.root.empty()) return storage.root;
  }
  const std::filesystem::path user_data = UserDataRoot();
  // An empty root is passed on as it is; appending the folder name would turn it into the relative
  // path "profiles" and hide from callers that no root is known.
  return user_data.empty() ? user_data : user_data / kProfilesFolder;
}

void SetProfileStorageRoot(std::filesystem::path root) {
  Storage& storage = TheStorage();
  std::lock_guard lock(storage.mutex);
  storage.root = std::move(root);
}

std::set<uint32_t> EarnedAchievements(uint64_t xuid) {
  const std::filesystem::path root = ProfileStorageRoot();
  if (root.empty()) return {};
  Storage& storage = TheStorage();
  std::lock_guard lock(storage.mutex);
  return ReadList(ListPath(root, xuid));
}

bool RecordAchievement(uint64_t xuid, uint32_t id) {
  const std::filesystem::path root = ProfileStorageRoot();
  if (root.empty()) {
    rex::log::Core().error("achievement {} cannot be stored: no user data folder is known", id);
    return false;
  }
  {
    Storage& storage = TheStorage();
    // Held from the read to the write. Otherwise two threads could read the same list, each add
    // its own id, and the later write would lose the other's.
    std::lock_guard lock(storage.mutex);
    const std::filesystem::path path = ListPath(root, xuid);
    std::set<uint32_t> earned = ReadList(path);
    // An id already in the list skips the write but still reaches the overlay unlock below. Only
    // ids are written back, so words that ReadList skipped disappear from the file.
    if (earned.insert(id).second && !WriteList(path, earned)) return false;
  }
  UnlockInOverlay(id);
  return true;
}

void DeclareAchievements(uint32_t first_id, uint32_t count) {
  std::set<uint32_t> known;
  // The known ids are gathered once beforehand, so an achievement the overlay already has keeps
  // its title and is not declared again.
  for (const rex::ui::Achievement& achievement : rex::ui::ListAchievements()) known.insert(achievement.id);
  for (uint32_t id = first_id; id < first_id + count; ++id) {
    if (!known.contains(id)) rex::ui::DeclareAchievement(id, fmt::format("Achievement {}", id), "");
  }
}

void PublishEarnedAchievements(uint64_t xuid) {
  // Works on a returned copy of the list, so the storage mutex is free during the overlay calls.
  for (uint32_t id : EarnedAchievements(xuid)) UnlockInOverlay(id);
}

}  // namespace sdk::sys
