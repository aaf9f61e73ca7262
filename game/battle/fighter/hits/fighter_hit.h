// A hit on a fighter: the pad's vibration under the vibrating rules, and under
// the fight phase the damage to the meter, scaled by the fighters' strengths,
// the running combo and the defender's skills, up to the knock-out.
#pragma once

#include <cstdint>

// FighterApplyHit's option flags.
enum FighterHitFlags : int32_t {
  kHitStrong = 0x01,      // damage x 1.25, event 21, a longer vibration
  kHitExtra = 0x02,       // damage x a further 0.25
  kHitNoKnockOut = 0x04,  // the meter keeps a unit
  kHitCountBase = 0x08,   // counts the hit as a combo hit first
  kHitCountEvent = 0x10,  // otherwise counts it as an event
  kHitVibrate = 0x20,     // vibrates the hit player's pad
  kHitNoComboCut = 0x40,  // no combo reduction
  kHitNoDamage = 0x80,    // vibration only
};

// Applies a hit of `amount` (a negative amount refills the meter); returns the
// damage dealt (0 when none was).
int32_t FighterApplyHit(uint32_t fighter, int32_t amount, int32_t flags);
// The damage left after the fighter's defence skills (kinds 21 and 22).
float FighterSkillDefense(uint32_t fighter, float damage);
// The vibration task: a ramp from the start strength to the end strength.
void HitVibrationTask(uint32_t task);
void HitVibrationExit(uint32_t task);
// Two empty functions that a pointer of the game image may name.
void FighterNoOpA();
void FighterNoOpB();
