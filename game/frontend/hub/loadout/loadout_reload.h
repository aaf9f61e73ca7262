// Reloading sub-screen B's character: on a change of character (and at the
// set-up) the slot pictures and the three model files of the new character
// are requested, on a change of costume only the model files; the loader task
// collects the slot pictures as they arrive, refreshes the panel and hands
// over to the model viewer's building state.
#pragma once

#include <cstdint>

// `costume_only` 0 after a change of character or at the set-up, else after a change of costume.
void ScreenBCharacterReload(int32_t costume_only);
// Task state of the loader task while slot pictures are due (work word 2: how many).
void ScreenBStateSlotFiles(uint32_t task);
