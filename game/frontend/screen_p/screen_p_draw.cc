/*
 * Picks a random skill by packing the 25 unlock flags into a bit mask for the shared draw, then
 * turns that draw's no-result value into the screen's own.
 */
#include "game/frontend/screen_p/screen_p.h"
#include "game/frontend/skill_draw.h"
#include "game/scene/flow/records/game_state.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kDrawUnlockFlags = 25;

}  // namespace

int32_t ScreenPPickSkill(uint32_t kind_mask) {
  const SceneParams& params = *gSceneParams;
  uint32_t unlocked = 0;
  for (int32_t i = 0; i < kDrawUnlockFlags; ++i) {
    if (params.fighters[i] != 0) unlocked |= 1u << i;
  }
  const int32_t skill = SkillDrawPick(kind_mask, unlocked, params.progress);
  return skill == kSkillDrawNone ? kScreenPNoSkill : skill;
}

REX_FUNC(ScreenPPickSkill);
