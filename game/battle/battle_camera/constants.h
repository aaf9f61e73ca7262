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
// The event modes: the fighters' facing unit, the midpoint factor, the default view angle
// and its limits, degrees to radians, the word holding the stage hit buffer, and the squared
// distance within which a stage hit stops an eye.
inline constexpr uint32_t kFacingToRadiansAddress = 0x82000A08;
inline constexpr uint32_t kMidpointAddress = 0x820007D4;
inline constexpr uint32_t kDefaultViewAngleAddress = 0x820007C4;
inline constexpr uint32_t kViewAngleMinAddress = 0x820007C0;
inline constexpr uint32_t kViewAngleMaxAddress = 0x820007BC;
inline constexpr uint32_t kDegreesToRadiansAddress = 0x820007B8;
inline constexpr uint32_t kStageHitsWordAddress = 0x822F31C8;
inline constexpr uint32_t kCollideNearAddress = 0x820009E0;
// The orbit: the look point's slide rate and drop, its blend, the angle's scale and unit, the
// side's direction doubles for fighter 0 and 1, the reach and side lengths, the rise, the climb
// and the view angle's widening.
inline constexpr uint32_t kOrbitRateAddress = 0x8201E76C;
inline constexpr uint32_t kOrbitLookDropAddress = 0x820007D0;
inline constexpr uint32_t kOrbitTargetBlendAddress = 0x8201E768;
inline constexpr uint32_t kOrbitAngleScaleAddress = 0x8201E764;
inline constexpr uint32_t kOrbitAngleUnitAddress = 0x8201E760;
inline constexpr uint32_t kOrbitSideZeroAddress = 0x8201E750;
inline constexpr uint32_t kOrbitSideOneAddress = 0x8201E758;
inline constexpr uint32_t kOrbitReachAddress = 0x8201E71C;
inline constexpr uint32_t kOrbitSideAddress = 0x8201B790;
inline constexpr uint32_t kOrbitRiseAddress = 0x820009E0;
inline constexpr uint32_t kOrbitClimbAddress = 0x8201B19C;
inline constexpr uint32_t kOrbitWidenAddress = 0x8201E74C;
// The track's target rate, the swing's ease and smoothing rate.
inline constexpr uint32_t kTrackRateAddress = 0x8201CCE4;
inline constexpr uint32_t kSwingEaseAddress = 0x8201B2B4;
inline constexpr uint32_t kSwingRateAddress = 0x8201E770;
// The follow modes: the image's -1.0, the aim limit (how far behind the midpoint a wall
// probe starts), the stage hit records' size and normal, the avoidance steps' angles in
// degrees, their lengths (added at step 0, scaled and added at steps 1 and 2, added at 3
// and 4, the least length, the probe's least reach) and rise; the eye's and target's blends,
// the ground clearance, the target weight's bias, scale and limits and the side lean; the
// view angle's keep factor and the two modes' additions; the side mode's gap scale, turn,
// reach, least reach, rise and eye blend.
inline constexpr uint32_t kMinusOneAddress = 0x820007C8;
inline constexpr uint32_t kAimLimitAddress = 0x8201B240;
inline constexpr uint32_t kStageHitSize = 96;
inline constexpr uint32_t kStageHitNormalAt = 16;
inline constexpr uint32_t kAvoidAngle1Address = 0x8201B778;
inline constexpr uint32_t kAvoidAngle2Address = 0x8201B780;
inline constexpr uint32_t kAvoidAngle3Address = 0x8201E740;
inline constexpr uint32_t kAvoidAngle4Address = 0x8201E73C;
inline constexpr uint32_t kAvoidNearAddAddress = 0x8201B6D4;
inline constexpr uint32_t kAvoidScaleAddress = 0x82000978;
inline constexpr uint32_t kAvoidScaleAddAddress = 0x8201E718;
inline constexpr uint32_t kAvoidFarAddAddress = 0x8201B790;
inline constexpr uint32_t kAvoidMinLengthAddress = 0x8201E738;
inline constexpr uint32_t kAvoidReachAddress = 0x8201E734;
inline constexpr uint32_t kAvoidRiseAddress = 0x82000D8C;
inline constexpr uint32_t kFollowEyeBlendAddress = 0x8201B770;
inline constexpr uint32_t kFollowGroundClearAddress = 0x8201B19C;
inline constexpr uint32_t kFollowWeightBiasAddress = 0x820007AC;
inline constexpr uint32_t kFollowWeightScaleAddress = 0x8201CE14;
inline constexpr uint32_t kFollowWeightMinAddress = 0x8201CB88;
inline constexpr uint32_t kFollowWeightMaxAddress = 0x82000978;
inline constexpr uint32_t kFollowLeanAddress = 0x8201CCE4;
inline constexpr uint32_t kFollowTargetBlendAddress = 0x8201E730;
inline constexpr uint32_t kFollowAngleKeepAddress = 0x8201E72C;
inline constexpr uint32_t kFollowAngleAddAddress = 0x8201E728;
inline constexpr uint32_t kSideAngleAddAddress = 0x8201E744;
inline constexpr uint32_t kSideGapScaleAddress = 0x8201C994;
inline constexpr uint32_t kSideTurnAddress = 0x8201E748;
inline constexpr uint32_t kSideReachAddress = 0x820007D0;
inline constexpr uint32_t kSideMinReachAddress = 0x8201CA24;
inline constexpr uint32_t kSideRiseAddress = 0x820009F0;
inline constexpr uint32_t kSideEyeBlendAddress = 0x8201CCAC;
