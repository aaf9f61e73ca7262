// Sub-screen B's skill chooser: the panel widget lists the skills for the
// slot under the cursor (dimming those the placement check refuses), the
// highlighted skill's picture loads into the information panel, a pick is
// placed or its refusal shown; opened on an empty slot the chooser stays and
// fills the next slot. Its closing countdown is also the detail list's.
#pragma once

#include <cstdint>

void ScreenBStateChoose(uint32_t task);
// Counts work word 2 down, then ends the widgets and goes back to the edit.
void ScreenBStateChooseEnd(uint32_t task);
// Puts `skill` into `slot` of the shown character with the chooser's picture:
// 1 when the slot holds it afterwards, 0 when refused (the reason shown).
int32_t ScreenBSlotPlace(int32_t slot, int32_t skill);
// The slots' look while the right shoulder is held (1) or not (0); applied on a change only.
void ScreenBHoldSet(int32_t flag);
