// The fighter's control step (hit reactions and fighter scripts) and the
// command ring of a fighter under queue control.
#pragma once

#include <cstdint>

// Answers the frame's hit with a reaction; may start a fighter script.
void FighterControlStep(uint32_t fighter);
// Plays the fighter's queued actions from its command ring.
void FighterRunComQueue(uint32_t fighter);
