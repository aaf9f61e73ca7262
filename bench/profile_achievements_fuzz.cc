// libFuzzer target for a profile's achievement list: the input is the list file,
// read from a scratch folder of profiles as the game reads a signed-in profile's.
// The ids read are the words of decimal digits alone that fit 32 bits, every
// other word skipped; recording an id adds it to what was read and keeps the
// rest; the ids read are the ones the overlay shows unlocked; anything else traps.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>

#include "bench/fuzz_scratch_folder.h"
#include "rex/logging/log_sinks.h"
#include "rex/ui/achievements.h"
#include "sdk/sys/profile_achievements.h"

namespace {

constexpr uint64_t kXuid = 0xE000000012345678;
constexpr uint32_t kRecordedId = 7;

std::filesystem::path gList;

void Check(bool holds) {
  if (!holds) __builtin_trap();
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The ids of the list's words: each word (between blanks and line breaks) of decimal digits alone whose value fits 32
// bits.
std::set<uint32_t> IdsOfWords(std::string_view text) {
  std::set<uint32_t> ids;
  for (size_t at = 0; at < text.size();) {
    if (IsBlank(text[at])) {
      ++at;
      continue;
    }
    uint64_t value = 0;
    bool id = true;
    for (; at < text.size() && !IsBlank(text[at]); ++at) {
      id = id && text[at] >= '0' && text[at] <= '9';
      if (id) value = value * 10 + static_cast<uint64_t>(text[at] - '0');
      id = id && value <= UINT32_MAX;
    }
    if (id) ids.insert(static_cast<uint32_t>(value));
  }
  return ids;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  rex::log::SetLevel(spdlog::level::off);
  const std::filesystem::path folder = qvr1::fuzz::FuzzScratchFolder("QVR1_FUZZ_SCRATCH");
  sdk::sys::SetProfileStorageRoot(folder);
  gList = folder / "E000000012345678" / "achievements";
  std::filesystem::create_directories(gList.parent_path());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::ofstream(gList, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  rex::ui::ClearAchievements();
  const std::set<uint32_t> earned = sdk::sys::EarnedAchievements(kXuid);
  Check(earned == IdsOfWords(std::string_view(reinterpret_cast<const char*>(data), size)));
  sdk::sys::PublishEarnedAchievements(kXuid);
  std::set<uint32_t> unlocked;
  for (const rex::ui::Achievement& achievement : rex::ui::ListAchievements()) {
    if (achievement.unlocked) unlocked.insert(achievement.id);
  }
  Check(unlocked == earned);

  Check(sdk::sys::RecordAchievement(kXuid, kRecordedId));
  std::set<uint32_t> expected = earned;
  expected.insert(kRecordedId);
  Check(sdk::sys::EarnedAchievements(kXuid) == expected);
  return 0;
}
