/*
 * Silences the banks and streams first, then walks the battle scene's sets, numbering each one and
 * handing its files to BattleBankFilesTake, and last creates the sound-bank task. The sets are
 * reached through the guest address in gBattleSceneWork; when it is zero the step ends with the
 * sound already stopped and no task created.
 */
#include "game/battle/aura/aura_scene_step.h"

#include <cstddef>

#include "game/battle/battle_log.h"
#include "game/battle/state/battle_files.h"
#include "game/battle/state/battle_sound.h"
#include "game/battle/state/battle_work.h"
#include "game/core/tasks/task_manager.h"
#include "game/scene/battle_scene/battle_scene_tasks.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

constexpr std::string_view kSceneSoundBankName = "BsSoundBanks";

// The first 60 bytes of a SoundBankSet: the battle scene lays its sets 60 bytes
// apart, and every word the step touches lies in them.
struct SoundBankSetView {
  SoundCue cue;
  uint8_t unused_20[12];
  rex::be<int32_t> cue2_slot;
  rex::be<uint32_t> cue2_size;
  rex::be<uint32_t> cue2_address;
  uint8_t unused_44[4];
  rex::be<uint32_t> files[3];
};
// Indexing the view as an array steps from one scene entry to the next only while both sizes
// agree.
static_assert(sizeof(SoundBankSetView) == sizeof(BattleSceneFileEntry));
static_assert(offsetof(SoundBankSetView, cue2_slot) == offsetof(SoundBankSet, cue2_slot));
static_assert(offsetof(SoundBankSetView, cue2_address) == offsetof(SoundBankSet, cue2_address));
static_assert(offsetof(SoundBankSetView, files) == offsetof(SoundBankSet, files));
static_assert(offsetof(SoundBankSetView, files) == offsetof(BattleSceneFileEntry, handles));

}  // namespace

void BattleSceneStep() {
  BattleSoundStopBanks();
  SoundCalls().StreamStop(kEveryChannel);
  const uint32_t sets = gBattleSceneWork->files.address();
  if (sets == 0u) {
    BattleLog().error("battle scene: no sound-bank sets to take; its banks stay unloaded");
    return;
  }
  for (int32_t n = 0; n < kBattleSceneFileEntries; ++n) {
    SoundBankSetView& set = rex::GuestPtr<SoundBankSetView>(sets)[n];
    // Slots count from 1, so set 0 gets slot 1 in both cues, written before the cue is handed on
    // below.
    set.cue.slot = n + 1;
    set.cue2_slot = n + 1;
    BattleBankFilesTake(set.cue, set.cue2_address, set.cue2_size, set.files);
  }
  const uint32_t task = BattleSceneCreateTask(rex::GuestAddressOfFunction<&BattleSceneSoundBankTask>(),
                                              kBattleSceneLoaderPriority, kSceneSoundBankName);
  if (task == 0u) return;
  TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
  // The task's two work words start at zero; a failed creation has returned above, with the files
  // already taken.
  record.work[0] = 0u;
  record.work[1] = 0u;
}

REX_FUNC(BattleSceneStep);
