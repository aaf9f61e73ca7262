// Variant 1 of the battle-scene module, the spin-gauge game: the player fills
// a gauge by turning full circles (the rotation detector) before the time
// runs out. Turns close together fill faster, make the fighter (model slot 1)
// play its turning motion more strongly and the pad vibrate harder. A full
// gauge clears the game (phase 2); running out of time fails it (phase 3),
// where the fighter plays its failure motion and the retry menu follows.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct SpinGauge {
  rex::be<int32_t> voice_cooldown;  // +0 frames until a turn may play the fighter's voice again
  rex::be<float> gauge;             // +4 0.0 .. kSpinGaugeMaximum
  rex::be<float> time_left;         // +8 never below 0.0
  rex::be<int32_t> spawned;         // +12 1 while the charge effects run
  rex::be<uint32_t> charge_task;    // +16 TaskRecord of the charge-sound task, 0 none
};
REX_CHECK_OFFSET(SpinGauge, gauge, 4);
REX_CHECK_OFFSET(SpinGauge, time_left, 8);
REX_CHECK_OFFSET(SpinGauge, spawned, 12);
REX_CHECK_OFFSET(SpinGauge, charge_task, 16);
REX_CHECK_SIZE(SpinGauge, 20);

REX_DECLARE_GLOBAL(SpinGauge, gSpinGauge);

// Bind (from the module's begin): clears the record, stores the variant's two
// hook tables, player slot = model slot 1, second slot = model slot 2.
void SpinGaugeBind();
// Start (from the module's start): full time, empty gauge, the camera looking
// past the fighter from the second model's side.
void SpinGaugeStart();

// The hooks of the phase machine.
void SpinGaugeReset();
void SpinGaugeIntroUpdate(uint32_t task);
void SpinGaugePlayUpdate(uint32_t task);
void SpinGaugeFailEnter();
void SpinGaugeFailUpdate(uint32_t task);
void SpinGaugeSilence();
void SpinGaugeVoiceStart();
void SpinGaugeHoldVibrationOff(uint32_t task);

// Plays the charge sound every kSpinGaugeChargePeriod frames, the first on its
// first unpaused frame.
void SpinGaugeChargeSoundTask(uint32_t task);
