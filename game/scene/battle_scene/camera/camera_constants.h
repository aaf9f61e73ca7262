// Values of the battle-scene camera player that the game's constant data
// would supply and nothing else fixes: chosen here, once.
#pragma once

#include <cstdint>
#include <string_view>

// The curve file of variant 0 and variant 1 ((archive slot << 16) | entry; -1 none).
inline constexpr int32_t kSceneCameraFileIds[2] = {0x1004C, 0x1004D};
// The depth of the target that start points the camera at.
inline constexpr float kSceneCameraTargetDepth = -100.0f;
// The lens of gSceneViewDesc: the focal length in output pixels and the zoom
// (its two projection factors), the least view extents (half a 1280 x 720
// picture over the focal length), a principal point at the centre, the near
// and far distances and the depth values wanted there.
inline constexpr float kSceneViewFocal = 640.0f;
inline constexpr float kSceneViewZoom = 1.0f;
inline constexpr float kSceneViewExtentX = 1.0f;
inline constexpr float kSceneViewExtentY = 0.5625f;
inline constexpr float kSceneViewCentre = 0.0f;
inline constexpr float kSceneViewNear = 1.0f;
inline constexpr float kSceneViewFar = 10000.0f;
inline constexpr float kSceneViewDepthAtFar = 1.0f;
inline constexpr float kSceneViewDepthAtNear = 0.0f;
inline constexpr uint32_t kSceneCameraPriority = 0x5800;
inline constexpr std::string_view kSceneCameraTaskName = "BsCamera";
