// The fighter's forms (stages 0 to 4, each with its own model): setting a form
// at once, the searches for a higher form to rise to and for the form a
// fighter can keep, and the short task whose flash carries the change.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

// The form-change task's work, from +48 of its record.
struct FormChangeWork {
  rex::be<uint32_t> fighter;
  rex::be<float> progress;  // time run in the current phase
  rex::be<int32_t> phase;   // 0 flash rising, 1 form changed and flash falling
  rex::be<int32_t> target_form;
  rex::be<int32_t> form_step;  // target minus the form at the start; above 0 for a rise
};

// Sets the form (0..4; another is refused, logged) and its model when the
// fighter has it, reports the form to the player's record and raises event 2.
void FighterSetForm(uint32_t fighter, int32_t form);
// Starts the change to the highest form above the current one that the
// fighter may take and afford, announcing it with event 5.
void FighterStartFormRaise(uint32_t fighter);
// Starts the change down to the highest form the fighter can still afford
// (or one it never leaves), when that is not its current form.
void FighterStartFormChange(uint32_t fighter);
// The form-change task: the flash rises, the form changes at its peak with a
// sound, and the flash falls.
void FighterFormChangeTask(uint32_t task);
// Ends every form-change task and clears both fighters' flash.
void FighterEndFormTasks();
