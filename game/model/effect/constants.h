// Values of the post effects and the noise texture that the program image
// would supply and that nothing else fixes: chosen here, once.
#pragma once

#include <array>
#include <cstdint>

namespace qvr1::effect {

// Scale of the glow's reduced images against the screen (and of its levels,
// squared); also kind 4's default and a factor of the blur weights.
inline constexpr float kGlowScale = 0.5f;

// Blur tiers: a width up to 1.0 takes 5 taps with sigma 1.0, up to
// kBlurTierWidth 9 taps with that sigma, above it 15 taps with kBlurWideSigma;
// each tier spans four sigmas. kBlurTierWidth also weighs the side taps of
// the normalising sum.
inline constexpr float kBlurTierWidth = 2.0f;
inline constexpr float kBlurWideSigma = 3.5f;
inline constexpr float kBlurExponent = -0.5f;  // a Gaussian's exponent: -x^2 / (2 sigma^2)

// The first pre-pass parameter (the brightness the reduced copy keeps).
inline constexpr float kPreParamDefault = 1.0f;

// Kind 2's defaults: sample offsets e texels apart along their axis, zero
// weights, and the composite's constants (source weight and glow strength
// first, then two zeros, then five ones); the reduced size of a 1280 x 720 screen.
inline constexpr int32_t kGlowTaps = 8;
inline constexpr std::array<float, 16> kGlowCompositeDefault = {1.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                                                                1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr float kGlowMidWidthDefault = 640.0f;
inline constexpr float kGlowMidHeightDefault = 360.0f;

// The glow's three levels: the blur shader of both passes and the blur width.
struct GlowLevel {
  int32_t shader;
  float width;
};
inline constexpr std::array<GlowLevel, 3> kGlowLevels = {{{58, 1.0f}, {59, 2.0f}, {60, 4.0f}}};

// Kind 0's composite constants, kind 1's depth pair.
inline constexpr float kLayerParamADefault = 1.0f;
inline constexpr float kLayerParamBDefault = 0.0f;
inline constexpr float kDepthParamADefault = 0.0f;
inline constexpr float kDepthParamBDefault = 1.0f;

// Kind 3: the pre-pass target's size factor, thirteen tap weights (a binomial
// kernel, summing to 1), the tap index that centres the taps (tap i sits at
// i x 0.5 - kKind3TapCentre), the tap distance to texture coordinates (one
// texel of a 320-wide target), and the turn of each level's second pass.
inline constexpr float kKind3PreScale = 0.25f;
inline constexpr std::array<float, 13> kKind3TapWeights = {
    1.0f / 4096,   12.0f / 4096,  66.0f / 4096,  220.0f / 4096, 495.0f / 4096, 792.0f / 4096, 924.0f / 4096,
    792.0f / 4096, 495.0f / 4096, 220.0f / 4096, 66.0f / 4096,  12.0f / 4096,  1.0f / 4096};
inline constexpr float kKind3TapCentre = 3.0f;
inline constexpr float kKind3TapScale = 1.0f / 320.0f;
inline constexpr float kKind3CrossAngle = 1.57079632679f;

// The noise texture: texel byte per noise unit (-1 to 1 covers 0 to 255), the
// fade curve 6t^5 - 15t^4 + 10t^3, and the gain the stage code passes.
inline constexpr float kNoiseByteScale = 127.5f;
inline constexpr float kFadeA = 6.0f;
inline constexpr float kFadeB = 15.0f;
inline constexpr float kFadeC = 10.0f;
inline constexpr float kNoiseGain = 0.5f;

}  // namespace qvr1::effect

namespace qvr1::effect {

// The permutation of 0 to 255 behind the noise lattice's hash: the table of
// the published improved-noise reference algorithm.
inline constexpr std::array<uint8_t, 256> kNoisePermutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

}  // namespace qvr1::effect
