// The fighter core's services for the end of a battle's rounds and of the
// battle: the fighters' reset and their release, model slot by model slot.
#pragma once

#include <cstdint>

struct FighterWork;

// Ends the fighters' point tasks, frees their points and empties the trail pools.
void FighterResetAll();
// Lets go of every file, model instance and track state of both fighters:
// requests not yet adopted are closed; a second call finds nothing to release.
void FighterTerm();
// Frees the instance and track state of model `slot` and empties the slot.
void FighterModelSlotRelease(FighterWork& f, int32_t slot);
