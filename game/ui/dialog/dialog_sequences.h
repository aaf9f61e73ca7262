// The sequences every dialog state ends with: show a message and wait for
// the window to open, hide the window and wait for it to close, play a
// sound; and the small helpers the states share.
#pragma once

#include <cstdint>

#include "rex/cpu/guest_call.h"

// The colour scheme a message is shown in (B for the warnings, else A).
void DialogSchemeOf(int32_t message);
void DialogShowMessage(int32_t message, uint32_t next);
void DialogHideWindow(uint32_t next);
void DialogPlaySound(int32_t sound);
// The dialog task's next state, set at once.
void DialogJump(uint32_t state);
// Installs `state` as the update of the dialog's task `task` and logs it by
// name ("dialog: DialogStateAskStart"), so that a log shows where the dialog waits.
void DialogEnterState(uint32_t task, uint32_t state);
// Shows a message (DialogSetMessage), then waits for the window to open and continues with `next`.
void DialogSetMessageThen(int32_t message, uint32_t next);
// Applies a sealed record to the game state: unsealed and checked, copied in
// when the check passes, sealed again. False (logged, nothing applied) when it fails.
bool DialogApplyRecord(uint32_t record);
// The read's work buffer of the save-data layer, freed and forgotten.
void DialogFreeReadBuffer();
// Writes the save content's two names into guest memory once and gives their addresses.
uint32_t DialogContentName();
uint32_t DialogDisplayName();

template <auto State>
uint32_t StateAddress() {
  return rex::GuestAddressOfFunction<State>();
}
