// Values of the steering game that the game's constant data would supply and
// that nothing else fixes: chosen here, once.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/core/math/math_types.h"

inline constexpr float kSteerTimeLimit = 900.0f;  // T0, frames
// Turns further apart than this many frames push no more (L_lim); also the
// length of the record's direction (L_dir).
inline constexpr float kSteerRotationLimit = 30.0f;
inline constexpr float kSteerDirectionLength = kSteerRotationLimit;
// A turn this slow or slower counts as this many frames after the last.
inline constexpr float kSteerSlowTurnFrames = 30.0f;
inline constexpr float kSteerSideLength = 10.0f;             // L_side: half the strip's width
inline constexpr float kSteerFraction = 0.5f;                // h
inline constexpr float kSteerEyeHeight = 0.5f;               // k_y: eye height per unit of distance to the goal
inline constexpr float kSteerGoalWeight = 1.0f;              // w_goal
inline constexpr float kSteerRandomScale = 1.0f / 32767.0f;  // a1
inline constexpr float kSteerDriftScale = 0.3f;              // a2
inline constexpr float kSteerRandomSign = 2.0f;              // c_r
inline constexpr float kSteerInputGain = 0.05f;              // k_step
inline constexpr float kSteerFollowRate = 0.2f;              // f
inline constexpr float kSteerFlipFactor = 2.0f;              // k_flip
inline constexpr float kSteerDriftLow = -1.0f;               // m1
inline constexpr float kSteerOuterRadiusSq = 3600.0f;        // q_out
inline constexpr float kSteerOuterRadius = 60.0f;            // r_out
// The HUD gauge: time left x s_t x s_a + s_b.
inline constexpr float kSteerGaugeScale = 1.0f / kSteerTimeLimit;  // s_t
inline constexpr float kSteerGaugeFactor = 100.0f;                 // s_a
inline constexpr float kSteerGaugeOffset = 0.0f;                   // s_b
inline constexpr float kSteerClosingBlend = 0.0f;                  // b0
inline constexpr float kSteerNodeSwitchTime = 30.0f;               // t_node
inline constexpr float kSteerStripRate = 1.0f / 60.0f;             // k_p
inline constexpr float kSteerStripHeight = 0.5f;                   // y_strip
inline constexpr int32_t kSteerFirstIdleCountdown = 45;
inline constexpr int32_t kSteerSoundCooldown = 60;
// The strip's colour: outside, inside.
inline constexpr Vec4 kSteerPathColours[2] = {{1.0f, 0.25f, 0.25f, 1.0f}, {0.25f, 1.0f, 0.25f, 1.0f}};
struct SteerCue {
  int32_t sound;
  float time;
};
// Sounds cued by the times of slot 0 (closing motion) and of slot 2 (first track).
inline constexpr SteerCue kSteerSlot0Cues[2] = {{4, 10.0f}, {5, 40.0f}};
inline constexpr SteerCue kSteerSlot2Cues[2] = {{6, 15.0f}, {7, 45.0f}};
// The two steering tasks.
inline constexpr uint32_t kSteerEventsPriority = 0x5680;
inline constexpr uint32_t kSteerPathPriority = 0x2300;
inline constexpr std::string_view kSteerEventsName = "BsSteerEvents";
inline constexpr std::string_view kSteerPathName = "BsSteerPath";
