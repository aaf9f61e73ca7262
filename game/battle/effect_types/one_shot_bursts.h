// The one-shot bursts: a whole burst of sprites, streak pairs or models
// launched in one call, with no node of their own: the hit bursts of the
// sequence effects, the entries at reference point 1 and the script's large
// burst spawn with whatever the spawn window holds; the character-coloured
// bursts own theirs to the fighter's player and put the caller's window back.
#pragma once

#include <cstdint>

// The large burst in colour set 0, 1 or 2 (others are refused, logged), with sound 42.
void FxTimelineBig(uint32_t position, uint32_t axis, int32_t colour_set, float scale);
// The hit burst of kind 4, four of its seven bursts along the axis, drawn with the fighter's player row.
void FxTimelineBigB(uint32_t position, uint32_t axis, uint32_t fighter, float scale);
// The hit burst of kind 3 about the default axis, with sound 43; the axis and fighter are not read.
void FxTimelineBigC(uint32_t position, uint32_t axis, uint32_t fighter, float scale);
// The burst drawn with the fighter's player row, with sound 59.
void FxTimelineBigD(uint32_t position, uint32_t fighter, float scale);
// Eight sparks (A) or eight models in their own directions (B) at the fighter's reference point 1, in the
// colours of characters 17 and 18 (none for another character).
void FxTimelineHelperA(uint32_t fighter);
void FxTimelineHelperB(uint32_t fighter);
// Five bursts at the fighter's reference point 14, with whatever the spawn window holds.
void FxTimelineHelperJ(uint32_t fighter);
// At the fighter's reference point 1: the burst in the opponent's resources, and the large burst in set 2.
void FxEntryBigDAtPoint1(uint32_t fighter);
void FxEntryBigAtPoint1(uint32_t fighter);
