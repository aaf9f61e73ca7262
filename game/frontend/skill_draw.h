// The weighted skill draw the front-end screens share (screen P's reward and
// the shop's rows): a skill is eligible when its kind's bit is in the mask,
// one of its categories is unlocked (or it has none), the owned count is
// below its cap and its variant is not 7; it weighs its draw weight times the
// factor of its owned count, truncated. RandomBits(32) mod the total, walked
// in index order, picks it. When nothing is eligible a second pass leaves
// kind 3 out and no longer tests the caps.
#pragma once

#include <cstdint>

inline constexpr int32_t kSkillDrawSkills = 280;  // skills 0 to 279 have an owned count
inline constexpr int32_t kSkillDrawNone = -1;     // what the draw gives when both passes find nothing

// The draw over the kinds of `kind_mask` with the category bits of `unlocked`
// and the owned counts `counts` (kSkillDrawSkills bytes), from the loaded
// skill table; kSkillDrawNone when nothing can be drawn.
int32_t SkillDrawPick(uint32_t kind_mask, uint32_t unlocked, const uint8_t* counts);
