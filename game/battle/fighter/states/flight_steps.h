// The per-frame routines of a fighter that no longer walks: the pose of a
// flight (its frame follows the vertical speed), the jump's timed arc that
// lands or turns into an air state, the flight to the stage contact the launch
// found (a contact script, a bounce or a wall hit), and the timed slide along
// the floor. They change state through the entry table directly.
#pragma once

#include <cstdint>

void FighterPoseFlight(uint32_t fighter);
void FighterStepJump(uint32_t fighter);
void FighterStepLaunchContact(uint32_t fighter);
void FighterStepSlide(uint32_t fighter);
