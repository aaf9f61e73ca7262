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

// The particle aura: its task name, the emission parameters P1-P3 (P1 below 0
// takes a random fraction and scales the sideways speed; P2 the
// sideways rule's middle Kh, so the second particle of a group moves straight
// up), the lowest-point search's start Ky and band Kl, the view-x search's
// starts Kx0 and Kx1, the random fraction's scale Kr, the box size Kw, the
// sideways rule Kh, Ks and Kp, the gauge's share Kg of the rising speed, the
// speed growth Ka, the rising speed's change Kb, the width shrink and fade-in
// step Kc, the height growth and last alpha factor Ke, the fade-out step Kf,
// the gauge's alpha factor Kq, the work's first scroll value, the frames
// between emissions and particles per emission, the life and the fade-in age,
// the largest live count.
inline constexpr const char* kParticleAuraName = "ParticleAura";
inline constexpr float kParticleEmit[3] = {-1.0f, 0.5f, 1.0f};
inline constexpr float kParticleLowStart = 1000.0f;         // Ky
inline constexpr float kParticleLowBand = 0.3f;             // Kl
inline constexpr float kParticleLeftStart = 1.0e9f;         // Kx0
inline constexpr float kParticleRightStart = -1.0e9f;       // Kx1
inline constexpr float kParticleRandomScale = 0.00390625f;  // Kr
inline constexpr float kParticleSize = 0.4f;                // Kw
inline constexpr float kParticleSideMiddle = 0.5f;          // Kh
inline constexpr float kParticleSideScale = 0.03f;          // Ks
inline constexpr float kParticleSideOut = 0.7f;             // Kp
inline constexpr float kParticleGaugeRise = 0.0003f;        // Kg
inline constexpr float kParticleGrowth = 0.0011f;           // Ka
inline constexpr float kParticleRiseChange = -0.0013f;      // Kb
inline constexpr float kParticleShrink = 0.011f;            // Kc
inline constexpr float kParticleStretch = 0.021f;           // Ke
inline constexpr float kParticleFadeOut = 0.061f;           // Kf
inline constexpr float kParticleGaugeAlpha = 20.0f;         // Kq
inline constexpr float kParticleScrollStart = 0.25f;
inline constexpr uint32_t kParticleEmitPeriod = 8;
inline constexpr int32_t kParticlesLowPoints = 12;
inline constexpr uint8_t kParticleLife = 26;
inline constexpr uint8_t kParticleFadeInAge = 10;
inline constexpr uint32_t kParticleMostLive = 15;
// The particles' batch: flags, render state and package parameter word.
inline constexpr uint32_t kParticleDrawFlags = 0xC23;
inline constexpr uint64_t kParticleRenderState = 72;
inline constexpr uint32_t kParticleDataParameter = 0x1000C0;
// The particles' colour by variant (red, green, blue).
inline constexpr float kParticleColours[8][3] = {{1.0f, 0.85f, 0.3f},  {0.4f, 0.7f, 1.0f},  {1.0f, 0.35f, 0.25f},
                                                 {0.55f, 1.0f, 0.45f}, {0.85f, 0.5f, 1.0f}, {1.0f, 1.0f, 1.0f},
                                                 {1.0f, 0.6f, 0.1f},   {0.3f, 1.0f, 0.95f}};

// The aura driver: the energy gauge at which the particle aura starts and
// below which it stops, the driver's task name, and each character's aura
// variant by form (-1: no particle aura in that form).
inline constexpr float kAuraGaugeStart = 50.0f;  // Ga
inline constexpr float kAuraGaugeStop = 40.0f;   // Gb
inline constexpr const char* kFighterAuraName = "FighterAura";
inline constexpr int32_t kAuraVariantCharacters = 25;
inline constexpr int8_t kAuraVariants[kAuraVariantCharacters][5] = {
    {0, 1, 2, 3, 4},  {1, 1, 2, 3, 4}, {2, 2, 3, 4, 5},  {3, 0, 1, 2, 3}, {4, 4, 5, 6, 7},
    {5, 0, 1, 2, 3},  {6, 6, 7, 0, 1}, {7, 7, 0, 1, 2},  {0, 0, 1, 1, 2}, {1, 2, 3, 4, 5},
    {-1, 0, 1, 2, 3}, {2, 3, 4, 5, 6}, {3, 3, 3, 3, 3},  {4, 5, 6, 7, 0}, {5, 5, 6, 6, 7},
    {6, 7, 0, 1, 2},  {7, 0, 1, 2, 3}, {0, 1, -1, 3, 4}, {1, 1, 1, 1, 1}, {2, 2, 2, 2, 2},
    {3, 4, 5, 6, 7},  {4, 4, 4, 4, 4}, {5, 6, 7, 0, 1},  {6, 6, 6, 6, 6}, {7, 7, 7, 7, 7}};

// The trails: a node's start life, the life's scale Kt, the segment steps Ki,
// the box size's scale Ks and base Ks0, the alpha scale Ka, the colour's blue
// c, the tail box's size, and the task names.
inline constexpr float kTrailStartLife = 12.0f;
inline constexpr float kTrailLifeScale = 0.083333336f;  // Kt
inline constexpr float kTrailSegmentStep = 0.25f;       // Ki
inline constexpr float kTrailSizeScale = 0.3f;          // Ks
inline constexpr float kTrailSizeBase = 0.05f;          // Ks0
inline constexpr float kTrailAlphaScale = 0.8f;         // Ka
inline constexpr float kTrailBlue = 0.5f;               // c
inline constexpr float kTrailTailSize = 0.4f;
inline constexpr const char* kTrailPoolNamePrefix = "FighterTrails";  // then the player number, 1 or 2
inline constexpr const char* kTrailName = "Trail";
