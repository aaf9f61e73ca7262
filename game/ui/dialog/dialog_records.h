// The save records the dialog makes: a new record with a fresh identity
// (kinds 0 at opening and the create prompt), and one built from the game
// state for a save (kinds 2 and 4).
#pragma once

#include <cstdint>

// A pool block of `size` bytes recording the dialog's source name and `line`; 0 (logged) when the pool is exhausted.
uint32_t DialogPoolAlloc(uint32_t size, uint32_t line);
// Fills `record` from the game-state block `state` with a new identity from
// the layout and the random generator, then renews and seals it.
void DialogMakeNewRecord(uint32_t record, uint32_t state);
// Fills `record` from the game state, renews its second identity and seals it.
void DialogMakeSaveRecord(uint32_t record);
