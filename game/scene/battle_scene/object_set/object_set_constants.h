// Values of the battle-scene object set that the game's constant data would
// supply and nothing else fixes: chosen here, once.
#pragma once

#include <cstdint>
#include <string_view>

// Texture file and shape file ((archive slot << 16) | entry; -1 none).
inline constexpr int32_t kSceneObjectSetFileIds[2] = {0x10059, 0x1005A};
// The shape entries of each mode, four a mode.
inline constexpr int32_t kSceneObjectShapesPerMode = 4;
inline constexpr uint16_t kSceneObjectShapes[][kSceneObjectShapesPerMode] = {
    {0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11},  // the spin-gauge game's
};
// The placement: inside within sqrt(k_in) of the anchor; x = half x screen
// width plus the projected offset; y fixed.
inline constexpr float kSceneObjectInsideRadiusSq = 400.0f;  // k_in
inline constexpr float kSceneObjectHalf = 0.5f;
inline constexpr float kSceneObjectY = 120.0f;  // y0
inline constexpr uint32_t kSceneObjectDataParam = 0x409F9508;
inline constexpr uint32_t kSceneObjectDrawFlags = 0x40001120;
inline constexpr uint32_t kSceneObjectSetPriority = 0x4590;
inline constexpr std::string_view kSceneObjectSetTaskName = "BsObjectSet";
