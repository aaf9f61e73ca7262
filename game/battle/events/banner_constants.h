// The banners' read-only values: the phase step, the peak override level, the
// side swap's timing and travel, and the task names.
#pragma once

#include <cstdint>

namespace banner_constants {

// The step of a 12-frame phase: u = f * kPhaseStep runs 0.0 to 1.0 over frames 0 to 11 [K12].
inline constexpr float kPhaseStep = 1.0f / 11.0f;
inline constexpr int32_t kPhaseFrames = 12;
// The peak of the white sprite override [Kpeak].
inline constexpr float kPeakLevel = 255.0f;
// The override colour word of the white flashes.
inline constexpr uint32_t kWhiteOverride = 0xFFFFFF00u;

// The side swap: time step [Kst], angle scale [Ksa] (half a turn, so the
// panels go to the centre and back), screen centre x [Kcentre], the frame
// of the exchange [Kswap] and the last frame [Kend].
inline constexpr float kSwapTimeStep = 1.0f / 48.0f;
inline constexpr float kSwapAngleScale = 3.14159265f;
inline constexpr float kSwapCentreX = 480.0f;
inline constexpr float kSwapExchangeFrame = 25.0f;
inline constexpr float kSwapLastFrame = 48.0f;

}  // namespace banner_constants

namespace banner_constants {

// The skill wheel: its period [Kwheel], the distance past which it turns the
// other way [Khalf], and the HUD shape file's pick animation. A pick joining a
// running scroll waits for the side swap's exchange frame minus the scroll's
// count [Kswap], 25, the frame after a scroll's last.
inline constexpr float kWheelPeriod = 65536.0f;
inline constexpr float kWheelHalf = 32768.0f;
inline constexpr int32_t kPickShapeEntry = 80;
inline constexpr int32_t kPickOwnScrollDelay = 25;
inline constexpr int32_t kPickHideFrame = 10;

}  // namespace banner_constants

namespace banner_constants {

// The HUD intro: the frames of states 1 to 6 (entry 0 unread), the height
// factor of the collapsed bars [Kh], the wheel's start offset [Kscroll], a
// skill entry's full width [Kwidth] and the entries' stagger in frames
// [Kstag]; the side panels start 256 units outside.
inline constexpr float kIntroDurations[7] = {0.0f, 12.0f, 10.0f, 12.0f, 16.0f, 12.0f, 40.0f};
inline constexpr float kIntroBarHeight = 0.1f;
inline constexpr float kIntroWheelStart = 16384.0f;
inline constexpr float kIntroEntryWidth = 44.0f;
inline constexpr float kIntroEntryStagger = 3.0f;
inline constexpr float kIntroPanelOutside[2] = {-256.0f, 256.0f};

}  // namespace banner_constants

namespace banner_constants {

// The meter level banner: the alpha its ramps start from [Ca] and the level
// the full meter's opening raises [Ki]; its phase step is kPhaseStep [Kf].
inline constexpr float kMeterAlphaStart = 0.3f;
inline constexpr float kMeterOpeningLevel = 255.0f;
inline constexpr int16_t kMeterFull = 700;

}  // namespace banner_constants

namespace banner_constants {

// The HUD fade: its step [K] and length in frames [N], so the last frame's alpha is the target.
inline constexpr float kFadeStep = 1.0f / 15.0f;
inline constexpr float kFadeLength = 16.0f;

}  // namespace banner_constants

namespace banner_constants {

// The life level banner: the pulse's step [Kp] (half a sine over 50 frames)
// and colour [Cp], the empty flash's alpha scale [Ca] and the two ends of the
// portrait level [L0, L1], the glow's time step [Kg], angle scale [Ks],
// override scale [Ki] and the frame of the refresh [T].
inline constexpr float kPulseStep = 3.14159265f / 100.0f;
inline constexpr float kPulseColour[4] = {1.0f, 0.25f, 0.2f, 1.0f};
inline constexpr int32_t kPulseHalf = 50;
inline constexpr float kFlashAlphaScale = 0.5f;
inline constexpr float kFlashLevelFrom = 127.0f;
inline constexpr float kFlashLevelTo = 255.0f;
inline constexpr float kGlowTimeStep = 1.0f / 30.0f;
inline constexpr float kGlowAngleScale = 3.14159265f;
inline constexpr float kGlowRefreshFrame = 15.0f;

}  // namespace banner_constants
