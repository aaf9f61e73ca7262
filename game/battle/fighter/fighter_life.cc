#include "game/battle/fighter/fighter_life.h"

#include "game/battle/aura/aura_life.h"
#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/control/battle_files.h"
#include "game/battle/control/battle_work.h"
#include "game/battle/fighter/fighter_load.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The file words of a fighter's models and further files.
void FighterModelFileWords(FighterWork& f, void (*visit)(rex::be<uint32_t>&)) {
  for (auto& word : f.slot_files_a) visit(word);
  for (auto& word : f.slot_files_b) visit(word);
  for (auto& word : f.extra_files) visit(word);
}

}  // namespace

void FighterResetAll() {
  BattleTaskKillRun(kFighterPointKill);
  if (BattleWork* work = BattleWorkGet(); work != nullptr) {
    for (FighterWork& f : work->fighters) {
      for (FighterPoint& point : f.points) point.active = 0u;
    }
  }
  FighterObjectPoolsReset();
}

void FighterTerm() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  for (FighterWork& f : work->fighters) {
    for (int32_t k = 0; k < kFighterModelSlots; ++k) FighterModelSlotRelease(f, k);
    f.model_instance = 0u;
    FighterModelFileWords(f, &BattleFileDrop);
    for (auto* word : {&f.file_a, &f.file_b, &f.file_c}) BattleFileDrop(*word);
  }
}

REX_FUNC(FighterResetAll);
REX_FUNC(FighterTerm);
