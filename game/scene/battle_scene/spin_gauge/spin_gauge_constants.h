// Values of the spin-gauge game that the game's constant data would supply
// and that nothing else fixes: chosen here, once.
#pragma once

#include <cstdint>
#include <string_view>

inline constexpr float kSpinGaugeTimeLimit = 900.0f;  // frames
inline constexpr float kSpinGaugeMaximum = 100.0f;
// Gauge gained per turn: fill x (window - gap) x time step.
inline constexpr float kSpinGaugeFillFactor = 0.1f;
// The fighter's turning-motion weight after a turn gap frames after the last:
// base - gap / window (1.0 below three frames).
inline constexpr float kSpinGaugeWeightBase = 1.0f;
// The window of a turn: base frames plus per-retry frames for each retry.
inline constexpr int32_t kSpinGaugeWindowBase = 30;
inline constexpr int32_t kSpinGaugeWindowPerRetry = 3;
inline constexpr int32_t kSpinGaugeFastTurnFrames = 3;
// Frames without a turn after which the charge effects stop.
inline constexpr int32_t kSpinGaugeIdleFrames = 60;
inline constexpr int32_t kSpinGaugeVoiceCooldown = 120;
inline constexpr int32_t kSpinGaugeIntroFrames = 120;
inline constexpr float kSpinGaugeChargePeriod = 20.0f;
// Vibration program bytes 0 and 1 from the turning weight.
inline constexpr float kSpinGaugeVibrationFast = 2.0f;    // A
inline constexpr float kSpinGaugeVibrationSlow = 200.0f;  // B
// The scene player's float: P2 x (P1 x gauge).
inline constexpr float kSpinGaugePlayerFactor1 = 0.01f;  // P1
inline constexpr float kSpinGaugePlayerFactor2 = 1.0f;   // P2
// The HUD's time bar: 1 - T2 x (T1 x time left).
inline constexpr float kSpinGaugeTimeBar1 = 1.0f / kSpinGaugeTimeLimit;  // T1
inline constexpr float kSpinGaugeTimeBar2 = -99.0f;                      // T2
inline constexpr float kSpinGaugeCameraDistance = 150.0f;
inline constexpr float kSpinGaugeFailBlendStart = 0.0f;
struct SpinGaugeCue {
  int32_t sound;
  float time;
};
inline constexpr SpinGaugeCue kSpinGaugeFailCues[2] = {{2, 20.0f}, {3, 45.0f}};
// The object set during the game: x = frame width x this, y, and its two further floats.
inline constexpr float kSpinGaugeObjectX = 0.5f;
inline constexpr float kSpinGaugeObjectY = 120.0f;
inline constexpr int32_t kSpinGaugeObjectMode = 2;
// The charge-sound task.
inline constexpr uint32_t kSpinGaugeChargePriority = 0x5800;
inline constexpr std::string_view kSpinGaugeChargeName = "BsSpinCharge";
