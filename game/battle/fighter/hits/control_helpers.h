// Small services the fighter's control, its hit reactions, its state handlers
// and the action routines share: the hit camera requests, the end of the
// battle's focus mode, two hit-bookkeeping tests and the hit counter behind
// battle events 18 and 19.
#pragma once

#include <cstdint>

// The image's time the fighter waits after its hit count is settled.
inline constexpr uint32_t kHitSettleTimeAddress = 0x8201CE18;

// Ends the fighter's hit camera mark and, while the camera gate is open (0.0
// or more), closes it, asks for the hit camera and stops the camera cue.
void FighterCameraCheck(uint32_t fighter);
// While the camera gate is open: closes it, marks the fighter, resets its
// one-frame rate and asks for the marked hit camera with its sound.
void FighterCameraCheckMark(uint32_t fighter);
// Ends the battle's focus mode: with no fighter (0) for both fighters; with a
// fighter only when its opponent is the focused player, for the opponent.
void BattleEndFocus(uint32_t fighter);
// 1 when the fighter owns a live kind-1 attach point but its motion has none open.
int32_t FighterKind1Open(uint32_t fighter);
// Records the reaction set of this frame's hit in the ring of the last 31; 1
// when it was there already.
int32_t FighterNoteReactionSet(uint32_t fighter);
// Empties the ring of the reaction sets.
void FighterClearFlagPair(uint32_t fighter);
// Counts a hit on the fighter: raises event 18 with the running count, gives
// the opponent energy and moves score from the fighter to the opponent.
void FighterRaiseBaseCountEvent(uint32_t fighter);
// Settles the fighter's hit count (event 19 when there was one), forgets the
// reaction sets when it does not face its opponent and refills the meter in
// the battle kinds that keep it full [FighterAddEventCounter].
void FighterSettleHitCount(uint32_t fighter);
