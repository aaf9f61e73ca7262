// The banks of the event-scene slots. A bank is loaded data shared through the
// loader's handles: the slot keeps the data address the script runs from in
// gEventSceneBanks and the handle's one reference beside it, and drops that
// reference once through the loader when the slot is started over or released.
#pragma once

#include <cstdint>

#include "game/script/scenes/event_scenes.h"

// The loaded-data handle of each slot's bank, 0 = none.
REX_DECLARE_GLOBAL(EventSceneWords, gEventSceneBankHandles);

// Takes the bank of a loaded request into the slot: the bank's data address,
// its length (+28) and archive id (+12) written, the handle's reference taken
// over, the request closed. False (logged, the request closed, the slot empty)
// for a bank ScriptBankRefusal refuses.
bool EventSceneBankKeep(int32_t slot, uint32_t request);
// Drops the slot's bank reference, when there is one, and empties the slot.
void EventSceneBankRelease(int32_t slot);
// Empties both slots without releasing anything.
void EventSceneBanksForget();
