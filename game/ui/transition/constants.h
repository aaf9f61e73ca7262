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
inline constexpr float kAngleOffset = 0.0f;                                      // K_o
inline constexpr float kCentreX = 480.0f;                                        // c_x
inline constexpr float kCentreY = 200.0f;                                        // c_y
inline constexpr float kCentreDepth = 0.0f;                                      // z_c
inline constexpr float kRadius = 40.0f;                                          // R
inline constexpr float kHeadStep = 0.15f;  // d, between the first five circle points
inline constexpr float kTailStep = 0.15f;  // e, between the last three
inline constexpr float kAlphaP = 0.25f;
inline constexpr float kAlphaQ = 0.5f;
inline constexpr float kAlphaR = 0.75f;
inline constexpr float kAlphaS = 0.35f;
inline constexpr int32_t kStickHigh = 127;                                       // L_hi
inline constexpr int32_t kStickLow = -127;                                       // L_lo
inline constexpr float kLabelX = 440.0f, kLabelY = 356.0f, kLabelZ = 0.0f;       // l_x, l_y, l_z
inline constexpr float kLabelWidth = 80.0f, kLabelHeight = 16.0f;                // l_w, l_h
inline constexpr float kLabelU = 1.0f, kLabelV = 1.0f;                           // u_1, v_1
inline constexpr float kGridLeft = 280.0f, kGridRight = 680.0f;                  // X1, X2
inline constexpr float kGridRowBase = 300.0f, kGridSpacing = 20.0f;              // Y0, S
inline constexpr float kGridTop = 260.0f, kGridBottom = 340.0f;                  // Ya, Yb
inline constexpr float kGridDepth = 0.0f;                                        // Z_g
inline constexpr float kBarLeft = 280.0f, kBarRight = 296.0f, kBarDepth = 0.0f;  // Bx1, Bx2, Z_b
}  // namespace loading

// The star wipe, in the same centred 960-wide layout: shapes of the layout
// lists shrink onto the centre (480, 224) as the cover rises.
namespace star_wipe {
inline constexpr float kSpinStep = 0.02f;                               // radians a call
inline constexpr float kCentreX = 480.0f;                               // Cx
inline constexpr float kCentreY = 224.0f;                               // Cy
inline constexpr float kVertical = 1.0f;                                // Ky
inline constexpr float kOrbit = 4.0f * std::numbers::pi_v<float>;       // Kf: two turns of the spiral
inline constexpr float kWhiteScale = 1.25f;                             // S2
inline constexpr float kAlphaRate = 4.0f;                               // Ka: opaque from a quarter of the cover
inline constexpr float kShapeScale = 900.0f;                            // Ks
inline constexpr float kStarAngle = -std::numbers::pi_v<float> / 2.0f;  // A0: the first point up
inline constexpr float kStarStep = std::numbers::pi_v<float> / 5.0f;    // A1: ten rim steps a star
inline constexpr float kStarInner = 0.4f;                               // Ki
inline constexpr float kRingRadius = 700.0f;                            // Kr
inline constexpr float kRingAngle = 0.0f;                               // R0
inline constexpr float kRingStep = std::numbers::pi_v<float> / 32.0f;   // R1: 64 steps a ring
inline constexpr float kRingBase = 0.25f;                               // Cb
inline constexpr float kRingBlue = 0.5f;                                // Cc
inline constexpr float kDiscRadius = 120.0f;                            // Kd
inline constexpr float kDiscOffsetX = 60.0f;                            // Dx
inline constexpr float kDiscOffsetY = 40.0f;                            // Dy
inline constexpr float kDiscStep = std::numbers::pi_v<float> / 16.0f;   // D1: 32 steps a disc
// Depths: the shapes and the disc stand in front of the glow ring and all of them in front of the full-screen
// rectangle, which lies on the far plane the wipe's depth clear leaves and so fills only what they leave.
inline constexpr float kShapeDepth = 0.25f;
inline constexpr float kRingDepth = 0.5f;
inline constexpr float kRectangleDepth = 1.0f;  // Kz
}  // namespace star_wipe

// The screen split, in 2D units of the 448-high screen: the cuts lie a third
// from the top and the bottom.
namespace screen_split {
inline constexpr float kProgressScale = 100.0f;         // Kp
inline constexpr float kSplitFactor = 150.0f / 448.0f;  // Ks: the upper cut's share of the picture
inline constexpr float kSplitFactorModeTwo = 0.3125f;   // Ks2
inline constexpr float kUpperRow = 150.0f;              // Y1
inline constexpr float kLowerRow = 298.0f;              // Y2
inline constexpr float kRowRate = 1.0f / 30.0f;         // L1
inline constexpr float kDiagonalRate = 1.0f / 20.0f;    // L2
inline constexpr float kHalf = 0.5f;                    // H
inline constexpr float kSlideRate = 1.0f / 35.0f;       // Kv: the pieces leave the screen by the end
inline constexpr float kBlackDepth = 0.0f;              // Kz
}  // namespace screen_split
