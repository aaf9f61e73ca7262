// The per-frame command step of a fighter driven by a pad: it samples the
// pad, times the built-in patterns and walks the character's command tree,
// queueing the command it recognises or upgrading the one it queued in the
// last frames into a stronger command of the same parent [CommandUpdatePad].
#pragma once

#include <cstdint>

void FighterCommandStep(uint32_t command);
