/*
 * Clears the fighters at two depths: the reset ends point tasks and empties the points and pools
 * but keeps the models, while the termination frees each model slot and drops the file words. Both
 * accept missing battle work; the reset still kills tasks and empties pools then.
 */
#include "game/battle/fighter/life/fighter_life.h"

#include "game/battle/aura/aura_life.h"
#include "game/battle/aura/aura_trails.h"
#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/fighter_core/battle_slot_list.h"
#include "game/battle/state/battle_files.h"
#include "game/battle/state/battle_work.h"
#include "game/render/resources/pool.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

void FighterResetAll() {
  BattleTaskKillRun(kFighterPointKill);
  BattleSlotListReset();
  if (BattleWork* work = BattleWorkGet(); work != nullptr) {
    for (FighterWork& f : work->fighters) {
      for (FighterPoint& point : f.points) point.active = 0u;
    }
  }
  FighterObjectPoolsReset();
}

void FighterModelSlotRelease(FighterWork& f, int32_t slot) {
  // Zeroing each word after its free makes a repeated release of the slot harmless.
  for (auto* block : {&f.slot_instances[slot], &f.model_loaded[slot]}) {
    if (*block != 0u) PoolFree(*block);
    *block = 0u;
  }
}

void FighterTerm() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  for (FighterWork& f : work->fighters) {
    for (int32_t k = 0; k < kFighterModelSlots; ++k) FighterModelSlotRelease(f, k);
    // This word is only cleared; the frees go through the slots' own words.
    f.model_instance = 0u;
    FighterFileWords(f, [](rex::be<uint32_t>& word) { BattleFileDrop(word); });
  }
}

REX_FUNC(FighterResetAll);
REX_FUNC(FighterTerm);
