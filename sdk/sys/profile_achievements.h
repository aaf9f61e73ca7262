// The achievements a profile has earned, kept on disk per profile (a folder
// named by the profile's XUID under the user data root, file "achievements":
// one decimal id per line) and shown in the runtime's achievements overlay.
// Every change is written to a temporary file that then replaces the old one,
// so an interrupted write leaves the previous list intact. Any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>

namespace sdk::sys {

// The folder that holds the profiles' folders: the one set here, else
// "profiles" under the running runtime's user data root, else under the
// "user_data_root" setting. Empty when none is known.
std::filesystem::path ProfileStorageRoot();
// Host side: replaces the folder (empty: back to the runtime's choice).
void SetProfileStorageRoot(std::filesystem::path root);

// The ids the profile has earned; a missing file is an empty list.
std::set<uint32_t> EarnedAchievements(uint64_t xuid);
// Records an earned id (earning one twice changes nothing) and unlocks it in
// the overlay. False, with a logged error, when the list cannot be stored.
bool RecordAchievement(uint64_t xuid, uint32_t id);
// Declares the ids first_id to first_id + count - 1 in the overlay, those it
// does not know yet (the title's achievements).
void DeclareAchievements(uint32_t first_id, uint32_t count);
// Unlocks the profile's earned ids in the overlay (declaring unknown ones).
void PublishEarnedAchievements(uint64_t xuid);

}  // namespace sdk::sys
