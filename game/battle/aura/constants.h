// Values of the fighter auras that the image supplies and nothing fixes.
#pragma once

#include <cstdint>

// The aura files: the layer model, the layers' package and the particles' package.
inline constexpr int32_t kAuraLayerModelFileId = 75;
inline constexpr int32_t kAuraLayerPackageFileId = 76;
inline constexpr int32_t kAuraParticlePackageFileId = 77;

// The placement stands at the sum of the two points times the factor, lowered by the drop.
inline constexpr float kAuraPlacementFactor = 0.5f;
inline constexpr float kAuraPlacementDrop = 0.25f;

// The layers: the start scale, the scroll speeds of layers 0 and 1, the scale
// factor of every layer, and the rules of their states (the intro's scale
// step and base, the alpha step, the run's pulse rate and its base and depth,
// layer 1's run scale, alpha rate and its intro alpha, the end steps of the
// layered aura and of the burst).
inline constexpr float kAuraLayerStartScale = 1.0f;
inline constexpr float kAuraLayerSpeed[2][2] = {{0.0f, 0.01f}, {0.005f, 0.02f}};
inline constexpr float kAuraLayerScaleFactor = 1.0f;
inline constexpr float kAuraIntroScaleStep = 0.015873017f;  // A1
inline constexpr float kAuraIntroScaleBase = 0.5f;          // A2
inline constexpr float kAuraAlphaStep = 0.032258064f;       // A3
inline constexpr float kAuraPulseRate = 0.19634954f;        // W
inline constexpr float kAuraPulseBase = 1.0f;               // S1
inline constexpr float kAuraPulseDepth = 0.05f;             // S2
inline constexpr float kAuraOuterScale = 1.1f;              // S3
inline constexpr float kAuraOuterAlphaRate = 0.01f;         // R
inline constexpr float kAuraOuterIntroAlpha = 0.6f;         // C
inline constexpr float kAuraEndStep = 0.06666667f;          // E1
inline constexpr float kAuraBurstStep = 0.14285715f;        // E2
// The frames of the intros, the run's pulse, layer 1's alpha rise and the ends.
inline constexpr uint16_t kAuraIntroFrames = 32;
inline constexpr uint16_t kAuraPulseFrames = 32;
inline constexpr uint16_t kAuraOuterRiseFrames = 100;
inline constexpr uint16_t kAuraInnerEndFrames = 16;
inline constexpr uint16_t kAuraOuterEndFrames = 32;
inline constexpr uint16_t kAuraBurstInnerFrames = 8;
inline constexpr uint16_t kAuraBurstOuterFrames = 16;
// The layers' draw: the flag bits they change and set, and the package's parameter word.
inline constexpr uint32_t kAuraLayerFlagMask = 0x03C00F00;
inline constexpr uint32_t kAuraLayerFlagValues = 0x00400B00;
inline constexpr uint32_t kAuraLayerDataParameter = 0x1F0010;
// The layers' colour variant: the set of variant v is entry v + 1.
inline constexpr int32_t kAuraColourSets[8] = {3, 0, 1, 2, 3, 0, 1, 3};
inline constexpr uint32_t kAuraOuterSwappedVariant = 2;  // layer 1 draws variant 0 for it
inline constexpr const char* kAuraLayerNames[2] = {"AuraLayer0", "AuraLayer1"};
