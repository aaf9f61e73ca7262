// The words of the script engine's tables and constants that a player's game
// image holds: the opcode handler table with its rows, the angle constants,
// the event models' adjust values, the stream release's volume scale, the
// method tables of the event objects (the base table, the script threads'
// draw objects, the trail and mirror views, the pictures, the screen filter,
// the radial lines, the camera objects and the screen and stage objects), the
// trail's colour and factors, and the constants of the pictures, the screen
// filter, the radial lines, the event camera and the mask polygon's view scales.
// The test game data and the test images of the suites write the same words.
#pragma once

#include <cstdint>
#include <vector>

namespace qvr1::testing {

struct ImageWord {
  uint32_t address;
  uint32_t value;
};

// The adjust values the test image gives (the player's image has its own).
inline constexpr float kTestModelAdjustFirst = 0.75f;
inline constexpr float kTestModelAdjustSecond = 1.25f;
// The trail's colour, and the factors its half width and alpha shrink by per pair.
inline constexpr float kTestTrailColour[4] = {1.0f, 0.5f, 0.25f, 1.0f};
inline constexpr float kTestTrailWidthFactor = 0.75f;
inline constexpr float kTestTrailAlphaFactor = 0.5f;
// The scale of channel 0's volume at a stream release that the test image gives.
inline constexpr double kTestStreamMusicScale = 0.3;

// The screen filter's tint (green, blue) and the radial lines' constants the
// test image gives; the lines' life base is the pictures' factor (0.5).
inline constexpr float kTestFilterTintGreen = 0.75f;
inline constexpr float kTestFilterTintBlue = 0.25f;
inline constexpr float kTestRadialAnglePerRand = 1.0f / 4096.0f;
inline constexpr float kTestRadialLifePerRand = 1.0f / 32768.0f;
inline constexpr float kTestRadialFadePerRand = 1.0f / 65536.0f;
inline constexpr float kTestRadialFadeBase = 0.25f;
// The event camera's projection size and the fog colour scale the test image gives.
inline constexpr float kTestEventCameraSize = 480.0f;
inline constexpr float kTestFogColourScale = 255.0f;
// The mask polygon's view scales of the test image.
inline constexpr float kTestMaskViewScaleX = 0.75f;
inline constexpr float kTestMaskViewScaleY = 1.5f;

std::vector<ImageWord> ScriptImageWords();

}  // namespace qvr1::testing
