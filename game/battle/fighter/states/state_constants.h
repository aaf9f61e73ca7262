// The named float constants of the fighter state routines (entries, movements
// and their tables). The game's image holds them; nothing gives their
// addresses or values, so these are this system's choices: blend weights and
// turn rates are shares of 0 to 1 per frame step, times are frame steps and
// distances world units.
#pragma once

namespace qvr1::states {

inline constexpr float kRateStd = 0.1f;
inline constexpr float kRateAlt = 0.2f;
inline constexpr float kSettleTime = 20.0f;
inline constexpr float kTurnRate = 0.25f;
inline constexpr float kApproachFactor = 0.5f;
inline constexpr float kApproachFactorAlt = 0.8f;
inline constexpr float kRetreatHeightWeight = 0.5f;
inline constexpr float kAirTurnRate = 0.15f;
inline constexpr float kTurnRampA = 0.02f;
inline constexpr float kTurnRampB = 0.05f;
inline constexpr float kBriefTime = 10.0f;
inline constexpr float kBriefTurnRateOption = 0.35f;
inline constexpr float kStickTurnTime = 1.0f;
inline constexpr float kStickWindow = 60.0f;
inline constexpr float kStickTurnRate = 0.3f;
inline constexpr float kSidestepWindow = 90.0f;
inline constexpr float kNeutralBlendWeight = 0.0f;
inline constexpr float kNeutralBlendRate = 0.2f;
inline constexpr float kDashBlendWeight = 0.0f;
inline constexpr float kAirFormBlendWeight = 0.0f;
inline constexpr float kAirFormBlendRate = 0.2f;
inline constexpr float kAirFormDamping = 0.5f;
inline constexpr float kDashTimeScale = 0.05f;
inline constexpr float kGravity = 0.5f;
inline constexpr float kFallSpeedLimit = -20.0f;
inline constexpr float kFallCheckHeight = 30.0f;
inline constexpr float kLandBlendRate = 0.2f;
inline constexpr float kClashMotionParam = 0.0f;
// The update routines': the airborne margin above the stage, the recovery
// timer's step per mashed input, the window in which a command leaves the
// sequence and charge states (and after which the clash asks its camera), the
// airborne charge's drag, the time from which the charge counts its events,
// the clash's timing, blend rate and screen effect level.
inline constexpr float kAirborneHeight = 5.0f;
inline constexpr float kMashStep = 4.0f;
inline constexpr float kComReactTime = 10.0f;
inline constexpr float kAirDrag = 0.05f;
inline constexpr float kFormEventTime = 30.0f;
inline constexpr float kClashStartTime = 20.0f;
inline constexpr float kClashExchangeTime = 15.0f;
inline constexpr float kClashBlendRate = 0.2f;
inline constexpr float kClashBattleParam = 0.5f;

}  // namespace qvr1::states
