// The frame every two-choice prompt runs: draw the choices, then cancel (Y,
// where the prompt accepts it), confirm (A on the cursor's row), or move the
// cursor (up or down alone toggles it, with sound 2).
#pragma once

#include <cstdint>

enum class PromptAnswer { kNone, kFirst, kSecond };

// Y, where accepted, answers as the second choice.
PromptAnswer DialogPromptFrame(bool accepts_cancel, bool two_lines = false);
// Plays on without saving: applies the dialog's record (when its check
// passes), forgets the save slot and the device, and shows message 3 for 120 frames.
void DialogPlayOnUnsaved();
// Gives up saving: no save slot, no device, answer 1, and the dialog finishes.
void DialogGiveUpSaving();
// Clears the game state's save counter word (+240) and its save slot, and the selected device.
void DialogForgetSaveSlot();
