// Sub-screen B's browsing: the player steps through the unlocked characters,
// switches their costume, enters the slot editing or asks to leave; leaving
// saves the record through the save dialog when anything changed.
#pragma once

#include <cstdint>

void ScreenBStateBrowse(uint32_t task);
// Waits for the answer of the exit question.
void ScreenBStateExitAsk(uint32_t task);

// Sets the prompts (elements 10 and 11) on sprites `first` and `second` of
// set 2; `then_next` plays each once and then its next sprite, otherwise they
// play once and hold.
void ScreenBPromptsSet(int32_t first, int32_t second, bool then_next);
// The cost the shown character's slots hold, counted up to the first empty slot.
int32_t ScreenBFilledCost();
// How many slots are filled before the first empty one.
int32_t ScreenBFilledSlots();
