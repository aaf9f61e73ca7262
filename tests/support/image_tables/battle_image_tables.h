// The words of the battle's constants that a player's game image holds: the
// shared 0.0, 1.0 and -1.0, the battle camera's eye and target places, the
// follow camera's framing of the two fighters, the intro's orbit, the size of
// the shown view and the default view and light record. The test game
// data and the battle suites' test images write the same words.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/image_tables/script_image_tables.h"

namespace qvr1::testing {

// The image's shared -1.0 (a sign, a motion's start frame, "no life").
inline constexpr uint32_t kImageMinusOneAddress = 0x820007C8;

// The battle camera's places the test image gives: the follow camera's eye
// height and distance, the free camera's eye side and height, the target
// height (also the height of a fighter's focus point over its feet, which the
// follow camera looks at: near the fighters' middle, so that it frames them
// whole under the HUD's gauges).
inline constexpr float kTestFollowEyeY = 80.0f;
inline constexpr float kTestFollowEyeZ = -400.0f;
inline constexpr float kTestFreeEyeSide = 300.0f;
inline constexpr float kTestFreeEyeY = 150.0f;
inline constexpr float kTestCameraTargetY = 85.0f;
// The battle camera's view angle in radians: where it starts, its limits, and
// the follow camera's easing (angle x keep + add, which stays at the start
// angle).
inline constexpr float kTestViewAngle = 0.785398163f;
inline constexpr float kTestViewAngleMin = 0.6f;
inline constexpr float kTestViewAngleMax = 1.5f;
inline constexpr float kTestFollowAngleKeep = 0.75f;
inline constexpr float kTestFollowAngleAdd = kTestViewAngle * (1.0f - kTestFollowAngleKeep);
// The follow camera's framing: the limits of the target's weight between the
// fighters (the midpoint 0.5 in between, so both stay in view) and its scale
// per unit of their distance ratio, and the eye's and target's share of the
// way to their new places in each frame after a cut.
inline constexpr float kTestFollowWeightMin = 0.25f;
inline constexpr float kTestFollowWeightMax = 0.75f;
inline constexpr float kTestFollowWeightScale = 0.5f;
inline constexpr float kTestFollowEyeBlend = 0.1f;
inline constexpr float kTestFollowTargetBlend = 0.1f;
// The intro's orbit about each fighter in turn, in the words that are the
// orbit's alone: the look point's slide from the focus point down the fighter
// (past point 0 later in the orbit, so that the view levels out) and its share
// of the way each frame, and the angle's rate (degrees a tick, with the
// degree's size in radians). The angle turns backwards, so the eye moves from
// the fighter's feet away from the opponent, behind the fighter. The
// orbit's other words are shared with values of the fighters, effects and
// stage, which fix them here: the reach is the follow camera's eye distance,
// the side distance, the climb and the view's widening are 0 (the eye stays on
// the fighters' line and the view at its least angle), the eye's rise is the
// stage's 4 and the look point's drop 2.
inline constexpr float kTestOrbitSlideRate = 1.0f / 90.0f;
inline constexpr float kTestOrbitTargetBlend = 0.2f;
inline constexpr float kTestOrbitAngleScale = -0.6f;
inline constexpr float kTestOrbitAngleUnit = 0.0174532925f;
// The size of the shown view: the image word of the event camera's size.
inline constexpr float kTestBattleViewSize = kTestEventCameraSize;
// The default view and light record, a whole lens: the least view extents
// (+0, +4: half the 2D layout of a 1280 x 720 picture, 448 units high), the
// focal lengths (+16, +20: that picture's output pixels per layout unit; the
// camera's projection scale at +60 is the focal length in layout units), the principal point at the centre (+24, +28),
// near and far distance (+32, +36), the depth values at the far and the near
// plane (+40, +44) and the projection scale (+60); its other words are 0.
inline constexpr uint32_t kBattleViewRecordExtentXAt = 0;
inline constexpr uint32_t kBattleViewRecordExtentYAt = 4;
inline constexpr uint32_t kBattleViewRecordFocalXAt = 16;
inline constexpr uint32_t kBattleViewRecordFocalYAt = 20;
inline constexpr uint32_t kBattleViewRecordNearAt = 32;
inline constexpr uint32_t kBattleViewRecordFarAt = 36;
inline constexpr uint32_t kBattleViewRecordDepthAtFarAt = 40;
inline constexpr uint32_t kBattleViewRecordScaleAt = 60;
inline constexpr uint32_t kBattleViewRecordSize = 96;
inline constexpr float kTestBattleViewExtentX = 224.0f * 16.0f / 9.0f;
inline constexpr float kTestBattleViewExtentY = 224.0f;
inline constexpr float kTestBattleViewFocal = 720.0f / 448.0f;
inline constexpr float kTestBattleViewNear = 1.0f;
inline constexpr float kTestBattleViewFar = 10000.0f;
inline constexpr float kTestBattleViewDepthAtFar = 1.0f;
inline constexpr float kTestBattleViewScale = 1.0f;

std::vector<ImageWord> BattleImageWords();
// The words of a view and light record at `address` that holds the lens
// above, with the projection scale given.
std::vector<ImageWord> TestViewRecordWords(uint32_t address, float projection_scale = kTestBattleViewScale);

}  // namespace qvr1::testing
