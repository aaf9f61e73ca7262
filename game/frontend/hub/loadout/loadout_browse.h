// Sub-screen B's browsing: the player steps through the unlocked characters,
// switches their costume, enters the slot editing or asks to leave; leaving
// saves the record through the save dialog when anything changed, and hands
// the screen back to the hub.
#pragma once

#include <cstdint>

void ScreenBStateBrowse(uint32_t task);
// Waits for the answer of the exit question.
void ScreenBStateExitAsk(uint32_t task);

// Sets the prompts (elements 10 and 11) on sprites `first` and `second` of
// set 2; `then_next` plays each once and then its next sprite, otherwise they
// play once and hold.
void ScreenBPromptsSet(int32_t first, int32_t second, bool then_next);
// [ScreenBStateSaveResult] Waits for the save dialog: 1 commits the saved
// copy, 2 puts the loadouts back as they were when B opened, then both go
// back to the hub; 3 and -1 drop the copy and stay in B; any other outcome,
// and a copy that does not unseal, go back to the hub with the record as it is.
void ScreenBStateSaveResult(uint32_t task);
// Opens the save dialog on a copy of the selected record (B's descriptor,
// data blocks and message) and has the task wait in ScreenBStateSaveResult;
// false, the task unchanged, when the save could not be opened (logged).
bool ScreenBSaveOpen(uint32_t task);
// Hands the screen back to the hub on B's entry under the hub's cover; the task idles.
void ScreenBLeaveToHub(uint32_t task);
