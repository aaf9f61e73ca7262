// The large menu module's frame: its loads, start and release, the main
// task's states from the load wait to the exit, the background picture and
// the save dialog offered on leaving with unsaved changes.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

// Queues the module's fifteen files and clears the work words it does not fill.
void BigMenuLoad();
// Creates the main task in its load wait.
void BigMenuStart();
// Releases every request, task, group and data block the module holds.
void BigMenuRelease();
// The background picture over the layout area.
void BigMenuBackgroundDraw(uint32_t task);

// Main task states.
void BigMenuStateLoadWait(uint32_t task);
void BigMenuStateFadeIn(uint32_t task);
void BigMenuStateBuild(uint32_t task);
void BigMenuStateShowTop(uint32_t task);
void BigMenuStateIntroWait(uint32_t task);
void BigMenuStateSaveDialog(uint32_t task);
void BigMenuStateDialogWait(uint32_t task);
void BigMenuStateExit(uint32_t task);
