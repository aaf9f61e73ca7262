// Where the battle effect manager finds the values the game image supplies
// (read at these addresses at every use), and the values the project chose
// where the image's place is not known (docs/decisions.md, "must match data").
#pragma once

#include <cstdint>

#include "rex/memory/guest_access.h"

namespace qvr1::fx {

inline float FxImageFloat(uint32_t address) { return rex::Load<float>(address); }

// The shared 1.0 and -1.0 of the image.
inline constexpr uint32_t kImageOne = 0x820007A4;
inline constexpr uint32_t kImageMinusOne = 0x820007C8;

// The blend weight of the reference points 20 to 22, also the factor from a
// ribbon's width to the half-width of the outer ribbon.
inline constexpr uint32_t kRefPointBlend = 0x820007D4;
// The aim: facing angle units to radians, radians to the limit's unit, and the
// limit back to radians for a pitch at or above 0 and below 0.
inline constexpr uint32_t kAimAngleToRadians = 0x82000A08;
inline constexpr uint32_t kAimRadiansToLimit = 0x8201E714;
inline constexpr uint32_t kAimLimitUp = 0x820007B8;
inline constexpr uint32_t kAimLimitDown = 0x82024130;
// The random tilt: spread units to radians, and the factor that flips the sign.
inline constexpr uint32_t kTiltSpreadToRadians = 0x820007B8;
inline constexpr uint32_t kTiltSignFlip = kImageMinusOne;

// The effect records' start time of a bound motion.
inline constexpr uint32_t kRecordStartTime = kImageMinusOne;

// The velocity factor of a sequence that wins a clash.
inline constexpr uint32_t kDeflectScale = 0x8201B1EC;
// The draw-mode entries (8 bytes each) indexed by an effect's blend index.
inline constexpr uint32_t kBlendTable = 0x82308E38;
inline uint64_t FxBlendEntry(uint32_t index) { return rex::Load<uint64_t>(kBlendTable + 8u * index); }
// The RGBA colour rows (16 bytes each) the timelines and sequence entries read.
inline constexpr uint32_t kColourTable = 0x82308FE0;

// Sub-effects: the factor of a sprite's gravity, and the standard spread of a burst.
inline constexpr uint32_t kSpriteGravityScale = 0x8201CCB0;
inline constexpr uint32_t kStdSpread = 0x8201C9BC;

// The homing shots: speed, turn blend factor, the blend's limit and the squared end distance.
inline constexpr uint32_t kShotSpeed = 0x82024080;
inline constexpr uint32_t kShotTurnBlend = 0x8201C994;
inline constexpr uint32_t kShotTurnLimit = 0x82000978;
inline constexpr uint32_t kShotEndDistanceSq = 0x82000D74;

// Values whose place in the image is not known (chosen, must match data):
// the homing blend's shrink per frame, the fall acceleration, the fade of
// colour A's alpha (also the speed under which a fading sequence ends), the
// fade of colour B's alpha (also the rate at which a fading sequence slows),
// the head's flicker scale, the inner ribbon's share of the outer half-width
// and the trail's texture step per point.
inline constexpr float kSequenceHomingShrink = 0.95f;
inline constexpr float kSequenceFall = 0.2f;
inline constexpr float kSequenceFadeA = 0.05f;
inline constexpr float kSequenceFadeB = 0.1f;
inline constexpr float kSequenceFlickerScale = 0.8f;
inline constexpr float kSequenceInnerShare = 0.5f;
inline constexpr float kSequenceTrailStepU = 0.125f;

// The sequence starters (chosen, must match data): the start hit radius (also
// the ribbon width), the homing blend of a homing sequence, the lifetimes of
// the spin and wave sequences and of their nodes, the sequence node's width
// and alpha factors (the width factor also the trail particles' red, the alpha
// factor also the spin rate in radians per unit of time), its trail interval
// and the rates of its two texture phases.
inline constexpr float kStartHitRadius = 20.0f;
inline constexpr float kStartHomingBlend = 0.3f;
inline constexpr float kSpinLifetime = 60.0f;
inline constexpr float kWaveLifetime = 60.0f;
inline constexpr float kSpinWaveNodeLifetime = 60.0f;
inline constexpr float kStartWidthFactor = 0.8f;
inline constexpr float kStartAlphaFactor = 0.8f;
inline constexpr float kStartTrailInterval = 2.0f;
inline constexpr float kStartPhaseRateA = 0.05f;
inline constexpr float kStartPhaseRateB = -0.03f;
// The trail sequence's particles (chosen, must match data): lifetime, start
// speed, size and its change, the blue of the first colour (also the second's
// red), the second colour's green and blue, and the life rate.
inline constexpr float kTrailParticleLifetime = 20.0f;
inline constexpr float kTrailParticleSpeed = 0.5f;
inline constexpr float kTrailParticleSize = 6.0f;
inline constexpr float kTrailParticleSizeSpeed = -0.2f;
inline constexpr float kTrailParticleBlueA = 0.5f;
inline constexpr float kTrailParticleGreenB = 0.3f;
inline constexpr float kTrailParticleBlueB = 1.0f;
inline constexpr float kTrailParticleLifeRate = -0.05f;

// The model sub-effect F's pulse scale (chosen, must match data).
inline constexpr float kModelPulseScale = 1.2f;

// The wave entries (chosen, must match data): the wave's speed, its hit
// effect scale, its start hit radius and growth, the ring's alpha rate, its two
// scroll speeds, its start scale and growth, and the phase-3 burst's lifetime,
// size, size speed, second colour parts and life and life rate. The aim limit
// is the sequence entries', the ring's lifetime the spin and wave nodes'.
inline constexpr float kWaveSpeed = 10.0f;
inline constexpr float kWaveHitScale = 1.0f;
inline constexpr float kWaveHitRadius = 16.0f;
inline constexpr float kWaveHitGrowth = 1.5f;
inline constexpr float kWaveRingAlphaRate = -0.04f;
inline constexpr float kWaveRingScrollU = 0.02f;
inline constexpr float kWaveRingScrollV = -0.01f;
inline constexpr float kWaveRingScale = 1.0f;
inline constexpr float kWaveRingGrowth = 0.1f;
inline constexpr float kWaveBurstLifetime = 20.0f;
inline constexpr float kWaveBurstSize = 12.0f;
inline constexpr float kWaveBurstSizeSpeed = 1.0f;
inline constexpr float kWaveBurstColourHigh = 0.8f;
inline constexpr float kWaveBurstColourLow = 0.3f;
inline constexpr float kWaveBurstColourLast = 1.0f;
inline constexpr float kWaveBurstLife = 1.0f;
inline constexpr float kWaveBurstLifeRate = -0.05f;

// The sequence entries (chosen, must match data): the level factor, the hit
// effect factor, the aim limit, the three shot speeds, the shots' lifetime, and
// the per-entry constants q2, q3, q5 to q9, q12 to q15, q17 to q19 (q1 is the
// inner ribbon's share, q4 the start ribbon width, q10 and q11 the start alpha
// and width factors, q16 the reference points' blend weight of the image).
inline constexpr float kEntryLevelFactor = 1.5f;
inline constexpr float kEntryHitEffectFactor = 1.25f;
inline constexpr float kEntryAimLimit = 30.0f;
inline constexpr float kEntrySpeed1 = 12.0f;
inline constexpr float kEntrySpeed2 = 8.0f;
inline constexpr float kEntrySpeed3 = 16.0f;
inline constexpr float kEntryShotLifetime = 60.0f;
inline constexpr float kEntryQ2 = 24.0f;
inline constexpr float kEntryQ3 = 16.0f;
inline constexpr float kEntryQ5 = 28.0f;
inline constexpr float kEntryQ6 = 32.0f;
inline constexpr float kEntryQ7 = 18.0f;
inline constexpr float kEntryQ8 = 36.0f;
inline constexpr float kEntryQ9 = 30.0f;
inline constexpr float kEntryQ12 = 0.9f;
inline constexpr float kEntryQ13 = 0.85f;
inline constexpr float kEntryQ14 = 0.75f;
inline constexpr float kEntryQ15 = 0.7f;
inline constexpr float kEntryQ17 = 0.6f;
inline constexpr float kEntryQ18 = 1.3f;
inline constexpr float kEntryQ19 = 10.0f;

// The common effect file's archive entry.
inline constexpr int32_t kCommonEffectFile = 2336;
// The effect skills: 205 + character (227 for character 24), and the range 205 to 227.
inline constexpr int16_t kEffectSkillFirst = 205;
inline constexpr int16_t kEffectSkillLast = 227;
inline constexpr int16_t kEffectSkillOfCharacter24 = 227;

}  // namespace qvr1::fx
