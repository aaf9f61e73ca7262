// The files that several screens read, each written by one writer of the test
// game data: on the game's data such a file is one that the screens share, so
// the test data holds one version that serves every reader.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

// The caption band's sheet and picture (tests/support/art/caption_band_pictures.h): the start screen's panel set, the
// top menu's set 1, the menu hub's and its sub-screens' band, the flow screen's first sheet; screen J loads them for
// the whole game.
inline constexpr int32_t kCaptionBandSheetFile = 539;
inline constexpr int32_t kCaptionBandPackageFile = 540;
// The save dialog's two texture sets, which the start screen, the flow screen, the hub and its sub-screens hand to
// it (screen J loads the first for the whole game), and its two data files (the start screen's, the large menu's and
// screen A's closing files).
inline constexpr int32_t kDialogSetFileA = 1328;
inline constexpr int32_t kDialogSetFileB = 2572;
inline constexpr int32_t kDialogDataFiles[] = {1277, 1278};
// The skill table, which screen J loads for the whole game.
inline constexpr int32_t kSkillTableFile = 2042;

// Puts files 539 and 540.
void PutCaptionBandFiles(std::vector<std::vector<uint8_t>>& entries);
// Puts the dialog's texture sets (tests/support/shared_screens/dialog_pictures.h) and its data files.
void PutDialogFiles(std::vector<std::vector<uint8_t>>& entries);
// Puts the skill table (tests/support/hub/hub_files.h's; the demo battle's skills have no effect in it), the pictures
// of the skills it lets the draws pick, of the shop's flagged prize and of the panel's row-page skill (file 2045 +
// skill; screen P shows skill 0's), and the skill card's sheet and textures (files 2325 and 2326,
// tests/support/mode1/screen_p_pictures.h) that screen P and the hub's sub-screens draw.
void PutSkillFiles(std::vector<std::vector<uint8_t>>& entries);
// Puts the model that screen P and the shop show (file 369, the synthetic fighter's) and its one texture (file 370).
void PutSharedModelFiles(std::vector<std::vector<uint8_t>>& entries);
// Puts the stream that the shop and the large menu play as their music (entry 1262), a short silent wave.
void PutSharedMusic(std::vector<std::vector<uint8_t>>& entries);

}  // namespace qvr1::testing
