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

namespace banner_constants {

// The round banner: the shadow's displacement in x and y [d] and in depth
// [dz], its alpha factor [c], the factor from a shape's alpha to its alpha
// reference [K], and the HUD shape entries each call plays, drawn last entry
// first; the first listed entry's length is the banner's. The entries must
// match data.
inline constexpr float kRoundShadowShift = 4.0f;
inline constexpr float kRoundShadowDepth = 0.5f;
inline constexpr float kRoundShadowAlpha = 0.5f;
inline constexpr float kRoundAlphaReference = 255.0f;
inline constexpr int32_t kRoundCalls = 11;
inline constexpr int32_t kRoundCallLongest = 3;
struct RoundCallList {
  int16_t count;
  int16_t entries[kRoundCallLongest];
};
// Calls 7 to 17: the first round, a later round, knock-out, double knock-out,
// perfect, time over, decision, winner, loser, draw, goal.
inline constexpr RoundCallList kRoundCallLists[kRoundCalls] = {
    {2, {83, 84, 0}}, {2, {85, 84, 0}},  {1, {86, 0, 0}},   {1, {87, 0, 0}}, {2, {88, 86, 0}}, {1, {89, 0, 0}},
    {1, {90, 0, 0}},  {3, {91, 94, 95}}, {3, {92, 94, 95}}, {1, {93, 0, 0}}, {1, {96, 0, 0}},
};

}  // namespace banner_constants

namespace banner_constants {

// The sliding banners (combo, slide A, slide B): their base height [H], the
// combo's phase estimate factor [K] and restart base [R] (a count raised
// while the banner fades slides it in again from where it stands, its alpha
// going on from the fade's), the sheet images of their labels, and where
// each slides from and to per HUD side [gSlideBannerLayout].
inline constexpr float kSlideHeight = 32.0f;
inline constexpr float kComboPhaseEstimate = 1.0f / 12.0f;
inline constexpr float kComboRestartBase = 11.0f;
inline constexpr int32_t kComboLargest = 999999999;
inline constexpr int32_t kSlideKinds = 3;
inline constexpr int32_t kSlideImages[kSlideKinds] = {13, 11, 15};
struct SlidePath {
  float start[2][4];
  float end[2][4];
};
inline constexpr SlidePath kSlidePaths[kSlideKinds] = {
    {{{-160.0f, 150.0f, 0.0f, 1.0f}, {1120.0f, 150.0f, 0.0f, 1.0f}},
     {{40.0f, 150.0f, 0.0f, 1.0f}, {920.0f, 150.0f, 0.0f, 1.0f}}},
    {{{-160.0f, 192.0f, 0.0f, 1.0f}, {1120.0f, 192.0f, 0.0f, 1.0f}},
     {{40.0f, 192.0f, 0.0f, 1.0f}, {920.0f, 192.0f, 0.0f, 1.0f}}},
    {{{-160.0f, 234.0f, 0.0f, 1.0f}, {1120.0f, 234.0f, 0.0f, 1.0f}},
     {{40.0f, 234.0f, 0.0f, 1.0f}, {920.0f, 234.0f, 0.0f, 1.0f}}},
};

}  // namespace banner_constants

namespace banner_constants {

// The skill banner: the factor that places the image around its anchor on
// side 1 [c2] (side 0 takes the HUD's half factor [c]), the HUD shape entries
// of the pieces and of the image, the channels the shapes write, its length
// and the frame its icons start to fade in, and the selectors of the common
// status file and of a character's own status file.
inline constexpr float kSkillSide1Factor = -0.5f;
inline constexpr int32_t kSkillPieceShape = 82;
inline constexpr int32_t kSkillImageShape = 81;
inline constexpr uint32_t kSkillChannels = 199;
inline constexpr int32_t kSkillIconFadeFrame = 84;
inline constexpr int32_t kSkillLastFrame = 96;
inline constexpr uint32_t kSkillCommonSelector = 1084000500u;
inline constexpr uint32_t kSkillCharacterSelector = 1084000800u;
inline constexpr uint32_t kSkillCharacterSelectorStep = 32;

}  // namespace banner_constants

namespace banner_constants {

// The flash-and-bounce of a number display: its time step [Kt], flash angle
// [Ks] and level [Ki] scales, bounce angle scale [Kb], the bounce amplitude
// per remaining frame [Ko] and its length in frames [Kn]; the timer fade's
// step [Kf] and length [Ke], so the last frame reaches the flash colour.
inline constexpr float kBounceTimeStep = 1.0f / 60.0f;
inline constexpr float kBounceFlashAngle = 3.14159265f * 4.0f;
inline constexpr float kBounceFlashLevel = 255.0f;
inline constexpr float kBounceAngle = 3.14159265f * 6.0f;
inline constexpr float kBounceAmplitude = 0.25f;
inline constexpr float kBounceLength = 30.0f;
inline constexpr float kTimerFadeStep = 1.0f / 20.0f;
inline constexpr float kTimerFadeLength = 20.0f;

}  // namespace banner_constants
