// Values of the transitions and the loading indicator that the game's
// constant data would supply and that nothing else fixes: chosen here, once.
#pragma once

#include <numbers>
#include <string_view>

inline constexpr std::string_view kTransitionTaskName = "Transition";
// Progress per frame: a cover or an uncover takes 16 frames (exact in binary).
inline constexpr float kTransitionStep = 0.0625f;

// The loading indicator, in the 2D units of a 960-wide layout centred on the screen.
namespace loading {
inline constexpr float kLayoutWidth = 960.0f;  // K_w
inline constexpr float kHalf = 0.5f;           // H: centring factor, an alpha and the stick scale
inline constexpr float kAngleScale = 2.0f * std::numbers::pi_v<float> / 128.0f;  // K_a: a turn every 128 positions
inline constexpr float kAngleOffset = 0.0f;    // K_o
inline constexpr float kCentreX = 480.0f;      // c_x
inline constexpr float kCentreY = 200.0f;      // c_y
inline constexpr float kCentreDepth = 0.0f;    // z_c
inline constexpr float kRadius = 40.0f;        // R
inline constexpr float kHeadStep = 0.15f;      // d, between the first five circle points
inline constexpr float kTailStep = 0.15f;      // e, between the last three
inline constexpr float kAlphaP = 0.25f;
inline constexpr float kAlphaQ = 0.5f;
inline constexpr float kAlphaR = 0.75f;
inline constexpr float kAlphaS = 0.35f;
inline constexpr int32_t kStickHigh = 127;     // L_hi
inline constexpr int32_t kStickLow = -127;     // L_lo
inline constexpr float kLabelX = 440.0f, kLabelY = 356.0f, kLabelZ = 0.0f;      // l_x, l_y, l_z
inline constexpr float kLabelWidth = 80.0f, kLabelHeight = 16.0f;               // l_w, l_h
inline constexpr float kLabelU = 1.0f, kLabelV = 1.0f;                          // u_1, v_1
inline constexpr float kGridLeft = 280.0f, kGridRight = 680.0f;                 // X1, X2
inline constexpr float kGridRowBase = 300.0f, kGridSpacing = 20.0f;             // Y0, S
inline constexpr float kGridTop = 260.0f, kGridBottom = 340.0f;                 // Ya, Yb
inline constexpr float kGridDepth = 0.0f;                                       // Z_g
inline constexpr float kBarLeft = 280.0f, kBarRight = 296.0f, kBarDepth = 0.0f;  // Bx1, Bx2, Z_b
}  // namespace loading
