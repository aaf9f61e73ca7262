// Values of the camera effects that the image supplies and nothing fixes.
#pragma once

#include <cstdint>

// The camera data files: the camera file's package, and the camera-motion
// common model, slot 0 and slot 1 (slot 1 only with a character-15 fighter).
inline constexpr int32_t kCameraFileId = 412;
inline constexpr int32_t kCameraMotionFileIds[3] = {413, 414, 415};
inline constexpr int16_t kCameraMotionSlot1Character = 15;

// The node drawing: the ratio of the white copy and of a streak's middle
// between its ends, the spin scale (a disc's spin value to radians), and the
// four texture-coordinate entries of a quad's corners (entry 0 is also the
// sprite batch's rectangle).
inline constexpr float kCameraCoreRatio = 0.5f;
inline constexpr float kCameraSpinScale = 0.017453292f;
inline constexpr float kCameraUv[4][4] = {
    {0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
// The draw flags, render states and draw-mode field values of the node batches.
inline constexpr uint32_t kCameraSpriteDrawFlags = 0x921;
inline constexpr uint32_t kCameraStreakDrawFlags = 0x836;
inline constexpr uint32_t kCameraDiscDrawFlags = 0x924;
inline constexpr uint64_t kCameraRenderState = 0x48;
inline constexpr uint64_t kCameraRenderStateAlt = 0x44;
inline constexpr uint64_t kCameraBatchStateC = 5;
inline constexpr uint32_t kCameraModeField = 3;
inline constexpr uint32_t kCameraModeFieldAlt = 5;
// The parameter word with which the camera file's package becomes the current data.
inline constexpr uint32_t kCameraDataParameter = 0x409E0DA0;

// The mode table's contents: mode 13 drives the per-player camera tasks, mode
// 14 (requested by fighter code that restarts the battle effects, without
// parameters) clears every camera effect.
inline constexpr int32_t kCameraModeFighterTask = 13;
inline constexpr int32_t kCameraModeClearAll = 14;
// The value word of both per-player records after the start and the stop, and
// the player index of a stopped record.
inline constexpr int16_t kCameraPlayerRestValue = 20;
inline constexpr int16_t kCameraPlayerStopped = 2;

// The fighter-point requests: the modes they enter at and pass on to, and
// their blend factors toward the opponent's point.
inline constexpr int32_t kCameraModeFighterPoint0 = 4;
inline constexpr int32_t kCameraModeFighterPoint3 = 5;
inline constexpr int32_t kCameraModeAtPoint0 = 0;
inline constexpr int32_t kCameraModeAtPoint3 = 3;
inline constexpr float kCameraPoint0Blend = 0.5f;
inline constexpr float kCameraPoint3Blend = 0.5f;

// The random directions: a draw times the random scale is a fraction; a
// direction component is that fraction less the offset; an odd draw turns a
// tilt angle's sign by the sign factor; a tilt step is the spin scale in radians.
inline constexpr float kCameraRandomScale = 1.0f / 32768.0f;
inline constexpr float kCameraRandomOffset = 0.5f;
inline constexpr float kCameraRandomSignFactor = -1.0f;
inline constexpr float kCameraTiltStep = kCameraSpinScale;

// The impact and spark bursts: the modes they are entered by, and the design
// of each burst (colours, lifetimes, widths, speeds and spreads).
inline constexpr int32_t kCameraModeImpactModes[3] = {0, 1, 2};
inline constexpr int32_t kCameraModeBlastModes[2] = {10, 11};
// The three consecutive modes the spark spread tables cover.
inline constexpr int32_t kCameraSparkFirstMode = 10;
inline constexpr float kCameraSparkSpeedSpread[3] = {2.0f, 3.0f, 4.0f};
inline constexpr float kCameraSparkSizeSpread[3] = {1.0f, 1.5f, 2.0f};
inline constexpr float kCameraImpactOffset = 10.0f;
inline constexpr float kCameraImpactColour[3] = {1.0f, 0.8f, 0.4f};
inline constexpr float kCameraImpactDiscLifetime = 12.0f;
inline constexpr float kCameraImpactDiscWidth[2] = {4.0f, 24.0f};
inline constexpr float kCameraImpactDiscSpeed = 0.5f;
inline constexpr float kCameraImpactStreakOpacity = 0.9f;
inline constexpr float kCameraImpactSpeedA[2] = {3.0f, 0.5f};
inline constexpr float kCameraImpactSpeedB[2] = {6.0f, 1.0f};
inline constexpr float kCameraImpactStreakWidth = 1.5f;
inline constexpr float kCameraImpactAngleStep = 0.5235988f;
inline constexpr float kCameraImpactStreakLifetime = 8.0f;
inline constexpr float kCameraBlastDiscLifetime = 16.0f;
inline constexpr float kCameraBlastColour[4] = {0.5f, 0.7f, 1.0f, 1.0f};  // the first is also the tilt blend
inline constexpr float kCameraBlastEndGreen = 0.2f;
inline constexpr float kCameraBlastWidth[2] = {6.0f, 40.0f};
inline constexpr float kCameraBlastCloneRatio = 0.6f;
inline constexpr float kCameraBlastTilt[4] = {0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr float kCameraSparkColour[3] = {1.0f, 0.9f, 0.5f};
inline constexpr float kCameraSparkLifetimeSpread = 10.0f;
inline constexpr float kCameraSparkLifetimeBase = 10.0f;
inline constexpr float kCameraSparkRatio = 0.5f;  // also the size base and the end-B speed end
inline constexpr float kCameraSparkBase = 1.0f;   // also the speed base and the streaks' start width
inline constexpr float kCameraSparkSpeedA = 4.0f;
inline constexpr float kCameraSparkWidthEnd = 0.2f;
inline constexpr float kCameraSparkStreakLifetime = 10.0f;

// The flash, the halo and the puffs: the flash lifetime and end width, the
// halo's lifetime, start colour, end colour (red, green; its blue is the
// start red), start size, first end size and the ratio of each next end size,
// and the ratio of a puff's end size to its start size.
inline constexpr int32_t kCameraModeFlash = 3;
inline constexpr int32_t kCameraModeHalo = 6;
inline constexpr float kCameraFlashLifetime = 10.0f;
inline constexpr float kCameraFlashWidth = 30.0f;
inline constexpr float kCameraHaloLifetime = 20.0f;
inline constexpr float kCameraHaloColour[4] = {1.0f, 0.9f, 0.6f, 0.8f};
inline constexpr float kCameraHaloEndColour[2] = {0.6f, 0.3f};
inline constexpr float kCameraHaloSizeStart = 2.0f;
inline constexpr float kCameraHaloSizeEnd = 8.0f;
inline constexpr float kCameraHaloSizeRatio = 1.5f;
inline constexpr float kCameraPuffSizeRatio = 2.0f;

// The spark spray, its split, the streak cone and the puff burst: the modes
// they are entered by, and the design of each (colours, lifetimes, sizes,
// speeds, spreads, ratios; the tilt limit in whole tilt steps).
inline constexpr int32_t kCameraModeSparkSpray = 7;
inline constexpr int32_t kCameraModeStreakCone = 8;
inline constexpr int32_t kCameraModePuffBurst = 12;
inline constexpr float kCameraSprayColour[3] = {1.0f, 0.7f, 0.3f};
inline constexpr float kCameraSprayPuffOpacity = 0.8f;
inline constexpr float kCameraSprayPuffLifetime = 10.0f;
inline constexpr float kCameraSprayPuffSize = 6.0f;
inline constexpr float kCameraSprayBackOff = 2.0f;
inline constexpr float kCameraSprayLifetimeBase = 8.0f;
inline constexpr float kCameraSprayLifetimeSpread = 8.0f;
inline constexpr float kCameraSprayEndOpacity = 0.3f;
inline constexpr float kCameraSprayTiltLimit = 20.0f;
inline constexpr float kCameraSpraySizeStart = 1.0f;
inline constexpr float kCameraSpraySizeEnd = 0.5f;
inline constexpr float kCameraSpraySizeSpread = 0.5f;
inline constexpr float kCameraSpraySpeedBase = 1.0f;
inline constexpr float kCameraSpraySpeedSpread = 2.0f;
inline constexpr float kCameraSprayCloneSpeedSpread = 1.5f;
inline constexpr float kCameraSpraySpeedRatio = 0.3f;
inline constexpr float kCameraSprayContinuation = 0.5f;
inline constexpr float kCameraSplitLifetimeRatio = 0.8f;
inline constexpr float kCameraSplitOpacity = 0.7f;
inline constexpr float kCameraSplitEndColour[3] = {0.8f, 0.2f, 0.0f};
inline constexpr float kCameraSplitSizeRatio[2] = {0.8f, 0.2f};
inline constexpr float kCameraSplitSpeedRatio[2] = {0.6f, 0.1f};
inline constexpr float kCameraConeColour[3] = {0.7f, 0.8f, 1.0f};
inline constexpr float kCameraConePuffOpacity = 0.6f;
inline constexpr float kCameraConePuffLifetime = 8.0f;
inline constexpr float kCameraConePuffSize = 5.0f;
inline constexpr float kCameraConeLifetime = 10.0f;
inline constexpr float kCameraConeOpacity[2] = {0.9f, 0.5f};
inline constexpr float kCameraConeRollBase = 20.0f;
inline constexpr float kCameraConeRollSpread = 20.0f;
inline constexpr float kCameraConeDegree = kCameraSpinScale;
inline constexpr float kCameraConeBlend = 0.5f;
inline constexpr float kCameraConeWidth = 0.8f;
inline constexpr float kCameraConeSpeedA = 2.0f;
inline constexpr float kCameraConeSpeedASpread = 1.0f;
inline constexpr float kCameraConeSpeedSpread = 2.0f;
inline constexpr float kCameraConeSpeedRatio = 0.5f;
inline constexpr float kCameraBurstPuffColour[4] = {1.0f, 1.0f, 0.8f, 0.9f};
inline constexpr float kCameraBurstPuffLifetime = 8.0f;
inline constexpr float kCameraBurstPuffSize = 8.0f;

// The per-player camera task: the charge end time of command 1, the sweep of
// command 3 and the frames its trail runs past the action's type-1 track end.
inline constexpr float kCameraPlayerChargeTime = 30.0f;
inline constexpr float kCameraPlayerSweep = 1.0f;
inline constexpr float kCameraPlayerTrailExtra = 4.0f;

// The per-player camera task states: the charge's gathering streaks (the time
// window, their start radius, lifetime, end-A speeds start and end (end B the
// other way round) and start width), its glow (the core's start size, the end
// size of all four sprites, the first ring's size and each next ring's
// ratio); the trail (lifetime, opacity, the step between its four sprites,
// the sweep's bias, keep and gain, the sprites' end size ratio and the speed
// profile's frequency and scale).
inline constexpr float kCameraGatherStart = 2.0f;
inline constexpr float kCameraGatherEnd = 24.0f;
inline constexpr float kCameraGatherRadius = 30.0f;
inline constexpr float kCameraGatherLifetime = 10.0f;
inline constexpr float kCameraGatherSpeed[2] = {4.0f, 2.0f};
inline constexpr float kCameraGatherWidth = 0.6f;
inline constexpr float kCameraGlowCoreSize = 3.0f;
inline constexpr float kCameraGlowEndSize = 1.0f;
inline constexpr float kCameraGlowRingSize = 5.0f;
inline constexpr float kCameraGlowRingRatio = 1.5f;
inline constexpr float kCameraTrailLifetime = 12.0f;
inline constexpr float kCameraTrailOpacity = 0.8f;
inline constexpr float kCameraTrailSpriteStep = 0.25f;
inline constexpr float kCameraSweepBias = 0.5f;
inline constexpr float kCameraSweepKeep = 0.7f;
inline constexpr float kCameraSweepGain = 0.3f;
inline constexpr float kCameraTrailSizeRatio = 0.25f;
inline constexpr float kCameraProfileFrequency = 3.1415927f;
inline constexpr float kCameraProfileScale = 1.5f;
// Per character, the colour (red, green, blue, opacity) of its charge and trail.
inline constexpr int32_t kCameraCharacterColourCount = 25;
inline constexpr float kCameraCharacterColours[kCameraCharacterColourCount][4] = {
    {1.0f, 0.6f, 0.2f, 0.8f}, {0.4f, 0.6f, 1.0f, 0.8f}, {1.0f, 0.3f, 0.3f, 0.8f}, {0.5f, 1.0f, 0.5f, 0.8f},
    {1.0f, 1.0f, 0.4f, 0.8f}, {0.8f, 0.4f, 1.0f, 0.8f}, {0.4f, 1.0f, 1.0f, 0.8f}, {1.0f, 0.5f, 0.8f, 0.8f},
    {0.9f, 0.9f, 0.9f, 0.8f}, {1.0f, 0.7f, 0.3f, 0.8f}, {0.3f, 0.5f, 0.9f, 0.8f}, {0.9f, 0.2f, 0.2f, 0.8f},
    {0.4f, 0.9f, 0.4f, 0.8f}, {0.9f, 0.9f, 0.3f, 0.8f}, {0.7f, 0.3f, 0.9f, 0.8f}, {0.3f, 0.9f, 0.9f, 0.8f},
    {0.9f, 0.4f, 0.7f, 0.8f}, {0.8f, 0.8f, 0.8f, 0.8f}, {1.0f, 0.8f, 0.5f, 0.8f}, {0.5f, 0.7f, 1.0f, 0.8f},
    {1.0f, 0.5f, 0.5f, 0.8f}, {0.6f, 1.0f, 0.6f, 0.8f}, {1.0f, 1.0f, 0.6f, 0.8f}, {0.7f, 0.5f, 1.0f, 0.8f},
    {0.6f, 1.0f, 1.0f, 0.8f}};

// The fighter glow of character 21: the model nodes its two points follow,
// its colour per fighter variant, its texture rectangle, the pulse scale, the
// unlit size, the pull toward the camera, the ring's step, pulse factor and
// shrink, the facing angle's scale (16-bit units to radians) and the base
// direction the ring runs along.
inline constexpr int16_t kCameraGlowCharacter = 21;
inline constexpr const char* kCameraGlowNodeNames[2] = {"GlowA", "GlowB"};
inline constexpr int32_t kCameraGlowColourCount = 4;
inline constexpr float kCameraGlowColours[kCameraGlowColourCount][4] = {
    {1.0f, 0.8f, 0.3f, 1.0f}, {0.4f, 0.8f, 1.0f, 1.0f}, {1.0f, 0.4f, 0.6f, 1.0f}, {0.6f, 1.0f, 0.5f, 1.0f}};
inline constexpr float kCameraGlowUv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr float kCameraGlowPulseScale = 0.1f;
inline constexpr float kCameraGlowUnlitSize = 0.5f;
inline constexpr float kCameraGlowCameraOffset = 2.0f;
inline constexpr float kCameraGlowRingStep = 1.5f;
inline constexpr float kCameraGlowRingPulse = 0.5f;
inline constexpr float kCameraGlowRingShrink = 0.7f;
inline constexpr float kCameraGlowFacingScale = 3.1415927f / 32768.0f;
inline constexpr float kCameraGlowBaseDirection[4] = {0.0f, 0.0f, 1.0f, 0.0f};

// The script camera request and the fighter marker: the fighter angle unit
// (16-bit units to radians), how far the request lies from the own point
// toward the opponent's, the marker's rises above the fighter at its start
// and end, its size, and the parameter word with which camera-motion slot 1
// becomes the current data.
inline constexpr float kCameraScriptAngleUnit = 3.1415927f / 32768.0f;
inline constexpr float kCameraScriptPointBlend = 0.5f;
inline constexpr float kCameraMarkerRise[2] = {20.0f, 30.0f};
inline constexpr float kCameraMarkerSize = 4.0f;
inline constexpr uint32_t kCameraMarkerDataParameter = 0x409F9440;
inline constexpr uint32_t kCameraMarkerDrawFlags = 0x1425;
