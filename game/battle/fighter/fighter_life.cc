#include "game/battle/fighter/fighter_life.h"

#include "game/battle/aura/aura_life.h"
#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/control/battle_data_prepare.h"
#include "game/battle/control/battle_files.h"
#include "game/battle/control/battle_work.h"
#include "game/services/loader/loader.h"
#include "game/services/loader/loader_records.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The fighter's id base: player index x 4096.
constexpr uint32_t kFighterIdStride = 4096;
// The script bank's word that holds the handle's byte count, and its smallest size.
constexpr uint32_t kScriptBankSizeWord = 28;
constexpr uint32_t kScriptBankMinBytes = kScriptBankSizeWord + 4;

// Adopts a table file: its data is prepared once as battle data; 0 when it is missing.
uint32_t FighterTableTake(rex::be<uint32_t>& word, int32_t player, const char* what) {
  const uint32_t data = BattleFileTake(word);
  if (data == 0) {
    BattleLog().error("battle: fighter {} has no {}", player, what);
    return 0;
  }
  BattleDataPrepare(data);
  return data;
}

// Adopts the script bank: its size word comes from the handle; 0 when it is missing or too short.
uint32_t FighterScriptTake(rex::be<uint32_t>& word, int32_t player) {
  const uint32_t data = BattleFileTake(word);
  const LoadedData* loaded = data == 0 ? nullptr : &LoadedDataAt(word);
  if (loaded == nullptr || static_cast<uint32_t>(int32_t{loaded->total_bytes}) < kScriptBankMinBytes) {
    BattleLog().error("battle: fighter {} has no script bank", player);
    return 0;
  }
  rex::Store<int32_t>(data + kScriptBankSizeWord, loaded->bytes_done);
  return data;
}

// The file words of a fighter's models and further files.
void FighterModelFileWords(FighterWork& f, void (*visit)(rex::be<uint32_t>&)) {
  for (auto& word : f.slot_files_a) visit(word);
  for (auto& word : f.slot_files_b) visit(word);
  for (auto& word : f.extra_files) visit(word);
}

void FighterFileAdopt(rex::be<uint32_t>& word) { BattleFileTake(word); }

// The rates a prepared fighter starts with: its motion runs at 1.0 and so does
// its share of the battle's time step (a fighter left at 0.0 would stop every clock).
void FighterPrepareRates(FighterWork& f) {
  f.motion_speed = 1.0f;
  f.speed_factor = 1.0f;
  f.motion_speed_once = 1.0f;
  f.mash_recovery_timer = 0.0f;
}

}  // namespace

// The model instances, track states and motion bindings built from the model
// and bank files come with the fighter core; here the files are adopted.
int32_t FighterLoadFinish(uint32_t /*task*/) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return 0;
  bool complete = true;
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    FighterWork& f = work->fighters[p];
    FighterModelFileWords(f, &FighterFileAdopt);
    f.motion_table = FighterTableTake(f.file_b, p, "motion table");
    f.command.command_table = FighterTableTake(f.file_a, p, "second table");
    f.script_bank = FighterScriptTake(f.file_c, p);
    complete = complete && f.motion_table != 0 && f.command.command_table != 0 && f.script_bank != 0;
  }
  for (FighterWork& f : work->fighters) FighterPrepareRates(f);
  return complete ? 1 : 0;
}

// The four fighter tasks come with the fighter core.
void FighterStartTasks() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    FighterWork& f = work->fighters[p];
    f.command.fighter_index = static_cast<int16_t>(p);
    f.id_base = static_cast<uint32_t>(p) * kFighterIdStride;
    f.command.pad_slot = static_cast<int8_t>(work->params.fighter_params[p].controller);
  }
}

// The placing, forms, skills, motion and control state of the preparation come with the fighter core.
void FighterPrepareRound() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    FighterWork& f = work->fighters[p];
    const FighterParams& params = work->params.fighter_params[p];
    FighterPrepareRates(f);
    f.side = params.side_byte;
    f.health = params.value_b < 0 ? static_cast<float>(*gCarryHealth) : static_cast<float>(params.value_b);
    f.energy = params.value_c < 0 ? static_cast<float>(*gCarryEnergy) : static_cast<float>(params.value_c);
    const int8_t count = static_cast<int8_t>(params.count_byte);
    work->player_records[p].count_shown = count >= 2 ? int16_t{count} : int16_t{-1};
  }
}

void FighterResetAll() {
  BattleTaskKillRun(kFighterPointKill);
  if (BattleWork* work = BattleWorkGet(); work != nullptr) {
    for (FighterWork& f : work->fighters) {
      for (FighterPoint& point : f.points) point.active = 0u;
    }
  }
  FighterObjectPoolsReset();
}

// The pool blocks of the model instances and track states come with the fighter core.
void FighterTerm() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  for (FighterWork& f : work->fighters) {
    FighterModelFileWords(f, &BattleFileDrop);
    for (auto* word : {&f.file_a, &f.file_b, &f.file_c}) BattleFileDrop(*word);
  }
}

REX_FUNC_AT(FighterLoadFinish, 0x820E4790);
REX_FUNC(FighterStartTasks);
REX_FUNC(FighterPrepareRound);
REX_FUNC(FighterResetAll);
REX_FUNC(FighterTerm);
