// The effect sequence entries that start a sequence effect at a fighter's
// reference point along the player's aim, on step 0, and set its hit values,
// size and colours by the player's level and hit value; on later steps they
// throw a few sparks or a one-shot burst, and at level 2 or more the bonus on
// step 16. Each takes (fighter, unread word, step).
#pragma once

#include <cstdint>

void FxSeqStartAtPoint15(uint32_t fighter, int32_t code, int32_t step);
void FxSeqStartAtPoint14(uint32_t fighter, int32_t code, int32_t step);
void FxSeqStartAimedAtPoint15(uint32_t fighter, int32_t code, int32_t step);
// Step 0 only: a trail from reference point 19.
void FxSeqStartAtPoint19(uint32_t fighter, int32_t code, int32_t step);
