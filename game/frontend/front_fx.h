// The front-end effect module as far as the front-end menu uses it yet: its
// entries keep their places and do nothing; it reports itself ready.
#pragma once

#include <cstdint>

// The module's load of its files and render targets; it loads nothing.
void FrontFxLoad();
// The start of the module's control task; there is none.
void FrontFxStart();
// The module's state; 3 = ready, which it always is.
int32_t FrontFxGetState();
// A slot's label and panel for selection `id`, a slot's confirmation, a slot emptied, the slide-out: nothing shown.
void FrontFxSpawn(int32_t slot, int32_t id);
void FrontFxSpawnSimple(int32_t slot);
void FrontFxSlotReset(int32_t slot);
void FrontFxStop();
// The module's end (of its load requests, objects and task); it ends nothing.
void FrontFxTerm();
