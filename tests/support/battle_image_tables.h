// The words of the battle's constants that a player's game image holds: the
// shared 0.0, 1.0 and -1.0, the battle camera's eye and target places, the
// size of the shown view and the default view and light record. The test game
// data and the battle suites' test images write the same words.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/script_image_tables.h"

namespace qvr1::testing {

// The image's shared -1.0 (a sign, a motion's start frame, "no life").
inline constexpr uint32_t kImageMinusOneAddress = 0x820007C8;

// The battle camera's places the test image gives: the follow camera's eye
// height and distance, the free camera's eye side and height, the target height.
inline constexpr float kTestFollowEyeY = 80.0f;
inline constexpr float kTestFollowEyeZ = -400.0f;
inline constexpr float kTestFreeEyeSide = 300.0f;
inline constexpr float kTestFreeEyeY = 150.0f;
inline constexpr float kTestCameraTargetY = 60.0f;
// The size of the shown view: the image word of the event camera's size.
inline constexpr float kTestBattleViewSize = kTestEventCameraSize;
// The default view and light record: near and far distance (+32, +36) and
// projection scale (+60); its other words are 0.
inline constexpr uint32_t kBattleViewRecordNearAt = 32;
inline constexpr uint32_t kBattleViewRecordFarAt = 36;
inline constexpr uint32_t kBattleViewRecordScaleAt = 60;
inline constexpr uint32_t kBattleViewRecordSize = 96;
inline constexpr float kTestBattleViewNear = 1.0f;
inline constexpr float kTestBattleViewFar = 10000.0f;
inline constexpr float kTestBattleViewScale = 1.0f;

std::vector<ImageWord> BattleImageWords();

}  // namespace qvr1::testing
