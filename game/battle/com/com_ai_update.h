// The computer opponent's per-frame bookkeeping of one fighter, human or
// computer: its record's level decay and rise, the gauge, the held jump-in,
// the plans cleared when the state changes, the habits the other fighter's
// think step reads, and the ring of recent attacks.
#pragma once

#include <cstdint>

// The bookkeeping of the record of the fighter's player; nothing without a battle or data.
void ComAiUpdate(uint32_t fighter);
// The fighter update's entry: ComAiUpdate for every fighter.
void ComAiFrameUpdate(uint32_t fighter);
