// The skill a row of the shop offers: the shared weighted draw over the
// active player's unlock mask and owned counts, after the special prizes for
// mask -1.
#pragma once

#include <cstdint>

// The skill for a row of category mask `mask` (-1: a special prize, else any
// of categories 0 to 3); kSkillDrawNone when nothing can be drawn or the hub
// has no active player record (logged).
int32_t ScreenEDrawSkill(int32_t mask);
