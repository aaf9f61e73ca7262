// The wave entries and the small timeline entries of the characters' special
// moves. A wave entry throws an expanding wave at its launch (a wave sequence
// whose hit radius grows, and a growing, fading ring model where it was
// thrown), plays its other steps through the launch effects, and at phase 16
// adds a bonus at an effect level of 2 or more. The timeline entries start a
// sustained timeline at one phase and end it at the next.
#pragma once

#include <cstdint>

// The handler slots the wave and timeline entries take in the event tables of
// the two characters with a ring model (chosen, must match data).
inline constexpr int32_t kFxWaveEntryHandlerSlot = 2;
inline constexpr int32_t kFxTimelineEntryHandlerSlot = 3;
// Gives characters 17 and 18 their wave entries (A, B) and timeline entries (X, Y).
void FxWaveEntriesInstall();

void FxSequenceWaveEntryA(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceWaveEntryB(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryX(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryY(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryNoOpA(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryNoOpB(uint32_t fighter, int32_t code, int32_t phase);

// The ring where the fighter's reference point 1 stands now; characters 17
// and 18 have a ring model, the others' ring draws nothing.
void FxSpawnWaveRing(uint32_t fighter);
void FxWaveRingTask(uint32_t node);
