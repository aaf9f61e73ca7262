#include "game/battle/fighter/fighter_skills.h"

#include <algorithm>

#include "game/battle/battle_log.h"
#include "game/battle/control/battle_work.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL_AT(rex::be<uint32_t>, gSkillTable, 0x8230B26C);

const SkillRecord* SkillRecordOf(int32_t id) {
  const uint32_t table = *gSkillTable;
  if (table == 0u || id < 0 || id >= kSkillTableEntries) {
    BattleLog().error("battle: skill {} has no record (table at {:#x})", id, table);
    return nullptr;
  }
  return rex::GuestPtr<SkillRecord>(table + static_cast<uint32_t>(id) * sizeof(SkillRecord));
}

// The bonuses and the timed effects of the skills come with the skill effects;
// until then a skill changes nothing from frame to frame.
void FighterSkillBonuses(uint32_t /*fighter*/) {}
void FighterSkillTick(uint32_t /*fighter*/) {}

int32_t FighterCountSkill(uint32_t fighter, int16_t skill) {
  const uint32_t params = rex::GuestPtr<FighterWork>(fighter)->params;
  if (params == 0u) return 0;
  const FighterParams& list = *rex::GuestPtr<FighterParams>(params);
  int32_t count = 0;
  for (int32_t i = 0; i < std::clamp<int32_t>(list.skill_count, 0, kSkillSlots); ++i) {
    if (list.skill_ids[i] == skill) ++count;
  }
  return count;
}

REX_FUNC(FighterSkillBonuses);
REX_FUNC(FighterSkillTick);
REX_FUNC(FighterCountSkill);
