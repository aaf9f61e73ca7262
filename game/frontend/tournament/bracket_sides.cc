#include "game/frontend/tournament/bracket_sides.h"

#include "game/battle/control/battle_work.h"
#include "game/battle/control/character_table.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/scene/flow/records/game_state.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

void BracketMatchSideSet(int32_t side, int32_t from_player, int32_t character) {
  if (side < 0 || side > 1) {
    rex::log::Get("frontend").error("tournament: battle side {} is no side; no list is set", side);
    return;
  }
  SkillSelection& list = gSkillSelection->player[side];
  if (from_player != 0) {
    list = gBracketWork->player_set;
    gGameState->side_set_source[side] = gBracketWork->player_option_b;
    return;
  }
  gGameState->side_set_source[side] = 0;
  const CharacterRow* row = CharacterRowOf(character);
  if (row == nullptr) {
    list = SkillSelection{};
    return;
  }
  list.skill_count = row->skill_count;
  for (int32_t i = 0; i < kSkillSlots; ++i) list.skill_ids[i] = row->skill_ids[i];
}

REX_FUNC(BracketMatchSideSet);
