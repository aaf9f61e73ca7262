// The system and save-data dialog: the one modal message window through which
// sign-in, loading and saving reach the player. Screens open it with a kind
// (DialogOpen) and poll gDialog.kind and gDialog.outcome; it runs as three
// tasks: the window task (animation and drawing), the dialog task (whose
// update function is the current state) and the sign-in watch.
#pragma once

#include <cstdint>

// Opens a dialog of `kind` (0 to 11). 1: opened (kind 5 also when it finished
// at once); 0: a dialog is open, the kind is unknown or a pool block could not
// be had (logged); -1: kind 4 without a save slot, kind 6 (which only fills
// player record 0 or 1 from the game state) or kind 6 for a record index
// other than 0 and 1 (refused, logged).
// Ten arguments: called from C++ only (a guest caller passes the ninth and tenth on the stack).
int32_t DialogOpen(int32_t kind, uint32_t sheet_a, uint32_t sheet_b, int32_t user, uint32_t record, uint32_t spare1,
                   uint32_t spare2, uint32_t spare3, uint32_t target, int32_t question);
// DialogOpen for a screen of a lower area (through the scene module table):
// no user, record or spare arguments.
int32_t DialogOpenForScreen(int32_t kind, uint32_t sheet_a, uint32_t sheet_b, uint32_t target, int32_t question);
// gDialogOutcome, for the same screens.
int32_t DialogOutcome();
// Ends the open dialog, if any: arms the flow's sign-in check, kills the
// tasks, frees the pool blocks and writes the closed state. The outcome stays.
void DialogClose();
// The closed state without killing or freeing (the scene dispatcher's reset).
void DialogReset();

// Shows a message (-1 hides the window) without touching the dialog task.
void DialogSetMessage(int32_t message);

// Dialog-task states that end the dialog or wait for the window.
void DialogFinish(uint32_t task);
void DialogWaitOpen(uint32_t task);
void DialogWaitClosed(uint32_t task);
// The window task's states.
void DialogWindowOpening(uint32_t task);
void DialogWindowOpen(uint32_t task);
void DialogWindowClosing(uint32_t task);
