/*
 * Brings a battle back to the start of a round sequence, or takes it down. Both paths find the
 * battle through the battle work and first stop its script, so no script runs while the services
 * change under it. BattleTeardown then works in two passes, stopping tasks and services before it
 * releases files and resources, and clears the global work pointer at the very end.
 */
#include "game/battle/control/battle_setup.h"

#include "game/battle/aura/aura_life.h"
#include "game/battle/aura/aura_trails.h"
#include "game/battle/battle_camera/battle_camera_life.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/camera/camera_life.h"
#include "game/battle/com/com_ai_life.h"
#include "game/battle/command/small_effects.h"
#include "game/battle/control/battle_load.h"
#include "game/battle/control/round_flow.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/model/fighter_load.h"
#include "game/battle/hud/hud_life.h"
#include "game/battle/parts/attach_parts_life.h"
#include "game/battle/state/battle_files.h"
#include "game/battle/state/battle_sound.h"
#include "game/battle/state/battle_work.h"
#include "game/core/steps/step_watch.h"
#include "game/model/light/scene_lights.h"
#include "game/scene/battle_scene/battle_scene_life.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/script/engine/script_context.h"
#include "game/services/input/pads.h"
#include "game/services/input/vibration.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "rex/cpu/registration.h"

namespace {

constexpr uint32_t kEveryPort = 4;

void StopBattleScript(const BattleWork& work) {
  if (work.script_active != 0) QVR1_STEP(ScriptContextStop, int32_t{work.script_context});
}

// Clearing the word keeps a second call from freeing the same light again; a word of 0 means there
// is no light to free.
void FreeSceneLight(rex::be<uint32_t>& light) {
  if (light != 0u) SceneLightFree(light);
  light = 0u;
}

}  // namespace

void BattleSetup() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  StopBattleScript(*work);
  BattleResetRoundState(1);
  BattleSoundStopBanks();
  BattleStopVoiceStreams();
  BattleSetStreamVolumes();
  QVR1_STEP(FighterPrepareRound);
  QVR1_STEP(BattleFxCameraReset);
  CallSceneModule<kModuleEffectSystemRestart>();
  QVR1_STEP(HudRestart);
  QVR1_STEP(CameraStart);
  QVR1_STEP(SceneBattleRoundReset);
  QVR1_STEP(FighterObjectPoolsReset);
  QVR1_STEP(FxRestart);
  QVR1_STEP(AttachPartsStart);
  QVR1_STEP(ComAiStart);
  QVR1_STEP(BattleFxKillAll);
  // Entering the phase comes last because the round begins on the services reset above. There is
  // no start task here, so 0 is passed where BattleMainTask passes its own.
  QVR1_STEP(RoundEnterCurrentPhase, 0u);
}

// Leaves the control tasks alive; BattleTeardown kills those itself, after the services have
// stopped.
void BattleEndTasks() {
  QVR1_STEP(FighterResetAll);
  BattleTaskKillRun(kTeardownFormKill);
  BattleTaskKillRun(kTeardownActionSoundKill);
  BattleTaskKillRun(kTeardownFighterKill);
  BattleTaskKillRun(kTeardownVibrationKill);
}

void BattleTeardown() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) {
    SceneDispatchIfActive();
    return;
  }
  StopBattleScript(*work);
  // The tasks go first, because they would otherwise run on fighters and services that the steps
  // below take away.
  BattleEndTasks();
  QVR1_STEP(BattleFxTerm);
  CallSceneModule<kModuleEffectSystemStop>();
  QVR1_STEP(HudKillTasks);
  QVR1_STEP(CameraStop);
  QVR1_STEP(SceneBattleStop);
  QVR1_STEP(FighterObjectPoolsFree);
  QVR1_STEP(FxTerm);
  QVR1_STEP(AttachPartsReset);
  QVR1_STEP(BattleFxKillAll);
  BattleTaskKillRun(kTeardownControlKill);
  QVR1_STEP(PortReset, kEveryPort);
  QVR1_STEP(PadClearInput, 0u);
  QVR1_STEP(PadClearInput, 1u);
  FreeSceneLight(work->scene_light0);
  FreeSceneLight(work->scene_light1);
  SoundCalls().StreamStop(kEveryChannel);
  BattleFileDrop(work->data_file);
  // This address came from the data file dropped above, so it must not outlive it.
  work->data_file_data = 0u;
  // Words the start had not adopted yet: the banks' requests and the last request of the set-up.
  for (SoundBankSet& set : work->sound_bank_sets) {
    for (auto& word : set.files) BattleFileDrop(word);
  }
  // The word is only cleared, without BattleFileDrop, as BattleStartWaitLoad does too.
  work->last_request = 0u;
  // The release pass starts here, once everything has stopped. The global work pointer is cleared
  // after it, so the work can still be found until the last service is done.
  QVR1_STEP(FighterTerm);
  CallSceneModule<kModuleEffectSystemRelease>();
  QVR1_STEP(BattleInterfaceTerm);
  QVR1_STEP(CameraTerm);
  QVR1_STEP(SceneBattleRelease);
  QVR1_STEP(FxReleaseResources);
  QVR1_STEP(AttachPartsTerm);
  QVR1_STEP(ComAiTerm);
  *gBattleWork = 0u;
}

// Unlike BattleTeardown, this does not look for a battle work first and does the same whether or
// not there is one.
void BattleSystemsReset() {
  CallSceneModule<kModuleEffectSystemShutdown>();
  FxContextClear();
  // No effect node stays linked across the node pool's next reset.
  FxListsReset();
  *gBattleWork = 0u;
}

REX_FUNC(BattleSetup);
REX_FUNC(BattleTeardown);
REX_FUNC(BattleEndTasks);
REX_FUNC(BattleSystemsReset);
