// libFuzzer target for a profile's achievement list: the input is the list file,
// read from a scratch folder of profiles as the game reads a signed-in profile's.
// Recording an id adds it to what was read and keeps the rest; the ids read are
// the ones the overlay shows unlocked; anything else traps.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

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
