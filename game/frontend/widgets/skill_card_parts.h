// What the skill card's operations and its task states share.
#pragma once

#include <cstdint>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/frontend/widgets/skill_card.h"

inline constexpr int32_t kSkillCardEffectClose = 29;  // the effect's sprite while the card zooms out

const SkillRecord& SkillCardRecord();
// The main sprite of a face: 2 x colour + face, or 8 + face on a one-faced card.
int32_t SkillCardMainSprite(int32_t face);
SkillCardControl& SkillCardControlWork();
void SkillCardTaskSetState(uint32_t task, uint32_t update);
// Rebuilds the element's descriptor on the sprite and restarts its animation task on it, played once.
void SkillCardElementSet(uint32_t anim, uint32_t element, int32_t sprite);
