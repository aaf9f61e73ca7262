// Values of the battle camera that the game image holds, by their image address.
#pragma once

#include <cstdint>

// The 96-byte default view and light record.
inline constexpr uint32_t kBattleFxViewDefaultAddress = 0x822F57A0;
// The follow camera's eye height and distance, the free camera's eye side and height, and the target height.
inline constexpr uint32_t kFollowEyeYAddress = 0x8201E720;
inline constexpr uint32_t kFollowEyeZAddress = 0x8201E71C;
inline constexpr uint32_t kFreeEyeSideAddress = 0x8201E718;
inline constexpr uint32_t kFreeEyeYAddress = 0x820009F0;
inline constexpr uint32_t kCameraTargetYAddress = 0x8201CB40;
// The size CameraApplyWithProjection gives the shown camera.
inline constexpr uint32_t kBattleViewSizeAddress = 0x8201C8D0;
// The debug levels of the camera selection from which the free camera is shown.
inline constexpr int32_t kFreeCameraDebugLevel = 2;
// A shake's default start speed (upward), stiffness and damping, and the squared speed and
// displacement under which a shake has settled.
inline constexpr uint32_t kShakeDefaultSpeedAddress = 0x8201CD4C;
inline constexpr uint32_t kShakeDefaultStiffnessAddress = 0x8201B1EC;
inline constexpr uint32_t kShakeDefaultDampingAddress = 0x82000978;
inline constexpr uint32_t kShakeSettleAddress = 0x8201E724;
