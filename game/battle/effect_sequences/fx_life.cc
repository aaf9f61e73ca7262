/*
 * Starts, restarts and tears down the battle effects. A start creates the manager's frame task and
 * three idle tasks, installs the sequence entries and empties the shared lists; a restart runs the
 * teardown first, so that the tasks of the last run are ended before new ones are created.
 * Releasing the resources goes further than the teardown: it also gives back the files, kills the
 * nodes and zeroes the spawn context and the player records.
 */
#include "game/battle/effect_sequences/fx_life.h"

#include <cstring>

#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/effect/fx_context.h"
#include "game/battle/effect/fx_files.h"
#include "game/battle/effect/fx_homing.h"
#include "game/battle/effect/fx_manager.h"
#include "game/battle/effect/fx_node.h"
#include "game/battle/effect/fx_records.h"
#include "game/battle/effect_sequences/fx_sequence.h"
#include "game/battle/effect_sequences/fx_sequence_entries.h"
#include "game/core/tasks/stub_no_op.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

REX_GLOBAL_AT(FxSpawnContext, gFxSpawnContext, 0x823D8ED0);
REX_GLOBAL_AT(FxPlayerRecords, gFxPlayerRecords, 0x823D9080);

namespace {

// The manager's three empty tasks follow its frame task, at 0x3000 to 0x3002.
constexpr uint32_t kFxIdleTasks = 3;

// A creation that answers 0 is only logged and the start goes on, so the later steps of FxStart
// run whether or not each task exists.
void FxLifeCreate(uint32_t update, const BattleTaskKind& kind, std::string_view name) {
  if (BattleTaskCreate(update, kind, name) == 0u) BattleLog().error("effects: the task {} could not be created", name);
}

}  // namespace

void FxStart() {
  FxLifeCreate(rex::GuestAddressOfFunction<&FxManagerTask>(), kFxManagerFrameTask, "FxManager");
  for (uint32_t k = 0; k < kFxIdleTasks; ++k) {
    const BattleTaskKind idle{kFxManagerTask.priority + k, kFxManagerTask.group_bits, kFxManagerTask.class_bits};
    FxLifeCreate(rex::GuestAddressOfFunction<&StubNoOp>(), idle, "FxIdle");
  }
  FxSequenceEntriesInstall();
  FxListsReset();
  // The shots still flying end before their table is emptied, so none is left without an entry.
  FxHomingShotKillAll();
}

void FxRestart() {
  FxTerm();
  FxStart();
}

void FxTerm() {
  BattleTaskKillRun(kFxManagerKill);
  FxRecordRelease(kFxAllRecords);
}

void FxReleaseResources() {
  FxReleaseEffectFiles();
  FxHomingShotKillAll();
  FxRecordRelease(kFxAllRecords);
  FxNodeKill(-1, kFxKindAll);
  FxContextClear();
  // No node stays linked across the node pool's next reset.
  FxListsReset();
}

void FxContextClear() {
  // The zeroing also drops a freeze that was still set, so the tasks that test it run on
  // afterwards.
  std::memset(static_cast<void*>(&*gFxSpawnContext), 0, sizeof(FxSpawnContext));
  std::memset(static_cast<void*>(&*gFxPlayerRecords), 0, sizeof(FxPlayerRecords));
}

void FxListsReset() {
  FxNodeListClear();
  FxSequenceListsReset();
  FxRecordReset(kFxAllRecords);
}

REX_FUNC(FxStart);
REX_FUNC(FxRestart);
REX_FUNC(FxTerm);
REX_FUNC(FxReleaseResources);
REX_FUNC(FxContextClear);
REX_FUNC(FxListsReset);
