/*
 * Takes a battle work whose files are queued to a running round, spread over several runs of a
 * single start task. The task moves on by replacing its own update function: it waits for the
 * files, collects the sound banks, loads them one after another and then becomes BattleMainTask.
 * That last stage runs one install step per run, starts the music, the frame tasks and the
 * services, enters the first phase and kills the task. Progress is kept in the task's work words,
 * and a failed start goes through FlowRequestAfterBattle.
 */
#include "game/battle/control/battle_start.h"

#include "game/battle/aura/aura_driver.h"
#include "game/battle/aura/aura_files.h"
#include "game/battle/aura/aura_life.h"
#include "game/battle/aura/aura_trails.h"
#include "game/battle/battle_camera/battle_camera_life.h"
#include "game/battle/battle_log.h"
#include "game/battle/battle_tasks.h"
#include "game/battle/camera/camera_files.h"
#include "game/battle/camera/camera_life.h"
#include "game/battle/com/com_ai_life.h"
#include "game/battle/com/com_ai_records.h"
#include "game/battle/control/battle_frame_tasks.h"
#include "game/battle/control/battle_music.h"
#include "game/battle/control/constants.h"
#include "game/battle/control/motion_scale.h"
#include "game/battle/control/round_flow.h"
#include "game/battle/effect/fx_files.h"
#include "game/battle/effect_sequences/fx_life.h"
#include "game/battle/fighter/life/fighter_life.h"
#include "game/battle/fighter/model/fighter_load.h"
#include "game/battle/fighter/tasks/fighter_tasks.h"
#include "game/battle/hud/hud_life.h"
#include "game/battle/parts/attach_parts_life.h"
#include "game/battle/script_commands/battle_script_commands.h"
#include "game/battle/state/battle_files.h"
#include "game/battle/state/battle_sound.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/stage_answers.h"
#include "game/core/camera/camera_record.h"
#include "game/core/data/run_once.h"
#include "game/core/steps/step_watch.h"
#include "game/model/light/scene_lights.h"
#include "game/model/motion/motion_playback.h"
#include "game/render/model/model_part_draw.h"
#include "game/render/resources/loader_records.h"
#include "game/scene/battle_scene/battle_scene_life.h"
#include "game/scene/battle_scene/stage/scene_lighting.h"
#include "game/scene/battle_scene/stage/stage_records.h"
#include "game/scene/flow/dispatch/scene_routing.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow/signals/transition_state.h"
#include "game/services/loader/file_words.h"
#include "game/services/loader/loader.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(BattleInstallStepTable, gBattleInstallSteps);

namespace {

// The start task's work words: the load step (0 a bank load is next, 1 its
// second half), the next sound-bank set and the number of sets; the main task
// keeps the next install step in the first.
constexpr int32_t kStartStep = 0;
constexpr int32_t kStartSet = 1;
constexpr int32_t kStartSetCount = 2;
// What the start ends with when the battle cannot start: the flow's restart of the battle.
constexpr int32_t kStartFailedResult = 2;
// Uncover transitions by battle kind.
constexpr int32_t kUncoverFromBattleMenu = 12;
constexpr int32_t kUncoverFading = 0;
constexpr uint32_t kLightGroupsAndEnable = 0x0301;
// The mask clears the bits 0x3201, and kPointLightSet then sets all of them but 0x1000. Flags of
// 0x1301 become 0x0100 after the mask and 0x2301 in the end.
constexpr uint32_t kPointLightKeep = 0xCDFE;
constexpr uint32_t kPointLightSet = 0x2201;

TaskRecord& StartTask(uint32_t task) { return *rex::GuestPtr<TaskRecord>(task); }

// The task itself and its work words stay; only the function it runs changes.
void StartTaskBecome(uint32_t task, uint32_t update) { StartTask(task).update = update; }

// Every file word of the set-up, with what it holds for the log.
template <typename Visit>
void BattleSetUpFiles(BattleWork& work, Visit visit) {
  // The visitor gets each word by reference, so it may empty it, and a player index, or -1 for
  // files that belong to no fighter. A file word left out of this function would be neither waited
  // for nor dropped when its load fails.
  for (int32_t p = 0; p < kBattlePlayers; ++p) {
    FighterFileWords(work.fighters[p], [&](rex::be<uint32_t>& word) { visit(word, p); });
  }
  for (SoundBankSet& set : work.sound_bank_sets) {
    for (auto& word : set.files) visit(word, -1);
  }
  visit(work.data_file, -1);
  FxEffectFileWords([&](rex::be<uint32_t>& word) { visit(word, -1); });
  CameraFileWordsEach([&](rex::be<uint32_t>& word) { visit(word, -1); });
  AuraFileWordsEach([&](rex::be<uint32_t>& word) { visit(word, -1); });
  ComAiFileWords([&](rex::be<uint32_t>& word) { visit(word, -1); });
}

// True once no request of the set-up is still loading; failed requests are
// then left out (closed, their words emptied, logged).
bool BattleSetUpSettled(BattleWork& work) {
  // last_request is not among the visited words, so it is asked separately here.
  bool settled = !FileWordLoading(work.last_request);
  BattleSetUpFiles(work, [&](rex::be<uint32_t>& word, int32_t) { settled = settled && !FileWordLoading(word); });
  if (!settled) return false;
  // The second pass starts only when nothing is loading, so no request is closed halfway through
  // its load. It empties the failed words, so a repeated call does not log the same file twice.
  BattleSetUpFiles(work, [](rex::be<uint32_t>& word, int32_t player) {
    if (!FileWordFailed(word)) return;
    BattleLog().error("battle: file {} of {} failed to load; the battle goes on without it",
                      int32_t{LoadRequestAt(word).file_id}, player < 0 ? "the battle" : "a fighter");
    // The drop comes after the log line, which still needs the request to read its file id.
    BattleFileDrop(word);
  });
  return true;
}

// One file is enough for a set to count. Failed files have had their words emptied by
// BattleSetUpSettled, so a set that lost all three is passed over.
bool BankSetHasFiles(const SoundBankSet& set) { return set.files[0] != 0u || set.files[1] != 0u || set.files[2] != 0u; }

// Kills the start task, so the caller must return at once and leave the task record alone.
void BattleStartEnd(uint32_t task, const char* why) {
  BattleLog().error("battle: {}; the battle does not start", why);
  FlowRequestAfterBattle(kStartFailedResult);
  TaskKill(task);
}

// Only kind 2 hands over the scene module's fade-draw slot; kinds other than 0, 2, 6 and 7 keep
// the transition type already set.
void UncoverTransition(int32_t kind) {
  if (kind == 0 || kind == 6 || kind == 7) {
    CallSceneModule<kModuleTransitionStartUncover>(kUncoverFromBattleMenu, 0u, 0u);
  } else if (kind == 2) {
    CallSceneModule<kModuleTransitionStartUncover>(kUncoverFading, 0u,
                                                   uint32_t{gSceneModules->slots[kModuleSceneFadeDraw]});
  } else {
    CallSceneModule<kModuleTransitionStartUncover>(kTransitionKeepType, 0u, 0u);
  }
}

void StartMusic(BattleWork& work) {
  const int32_t kind = work.params.battle_kind;
  // The choice is written back to the parameter block, replacing the given number. The signed byte
  // keeps kNoTrack negative, and the test below then leaves the stream silent.
  work.params.music_number = static_cast<int8_t>(BattleMusicChoose(kind, work.params.music_number));
  work.files_ready = 1;
  if (kind == 2) {
    // The volume is set before the intro sound is played, so the sound starts at the level from
    // the settings.
    SoundCommandSetBankVolume(0, static_cast<float>(gGameState->settings.volumes[1]));
    SoundCommandPlay(0, 0, kLadderIntroSound, 0);
  }
  if (work.params.music_number < 0) return;
  const int32_t entry = BattleMusicEntry(work.params.music_number);
  if (entry >= 0) SoundCalls().StreamPlay(0, static_cast<uint32_t>(entry), 0);
}

// The four frame tasks; false when one could not be created.
bool CreateFrameTasks() {
  struct FrameTask {
    uint32_t update;
    const BattleTaskKind& kind;
    const char* name;
  };
  const FrameTask tasks[] = {
      {rex::GuestAddressOfFunction<&BattleRoundTask>(), kBattleRoundTask, "BattleRound"},
      {rex::GuestAddressOfFunction<&BattleViewTask>(), kBattleViewTask, "BattleView"},
      {rex::GuestAddressOfFunction<&BattleDrawFlushTask>(), kBattleDrawFlushTask, "BattleDrawFlush"},
      {rex::GuestAddressOfFunction<&BattleFlashTask>(), kBattleFlashTask, "BattleFlash"},
  };
  // Creation stops at the first failure; tasks created before it are not killed here.
  for (const FrameTask& task : tasks) {
    if (BattleTaskCreate(task.update, task.kind, task.name) == 0) return false;
  }
  return true;
}

// BattleSetupViewParams must stay behind the two light allocations, because it skips a light whose
// word is still 0. The fighter tasks start first, ahead of the aura tasks and object pools that
// take both fighters' addresses.
void StartServices(BattleWork& work) {
  const uint32_t fighter0 = rex::GuestAddressOf(&work.fighters[0]);
  const uint32_t fighter1 = rex::GuestAddressOf(&work.fighters[1]);
  QVR1_STEP(FighterStartTasks);
  QVR1_STEP(BattleFxCameraStart);
  CallSceneModule<kModuleEffectSystemStart>(0);
  QVR1_STEP(HudStart);
  QVR1_STEP(CameraStartTasks);
  QVR1_STEP(FighterAuraTasksCreate, fighter0, fighter1);
  QVR1_STEP(FighterObjectPoolsCreate, fighter0, fighter1);
  QVR1_STEP(FxStart);
  QVR1_STEP(AttachPartsCreateBoth);
  QVR1_STEP(ComAiStart);
  work.scene_light0 = SceneLightAlloc();
  work.scene_light1 = SceneLightAlloc();
  QVR1_STEP(BattleSetupViewParams);
}

void FillInstallSteps() {
  using rex::Operation;
  // The number beside each function is its slot, and BattleMainTask runs the slots in rising
  // order. A step that returns 0 calls the start off.
  rex::FillOperationTable(gBattleInstallSteps, {Operation<&BattleStageInstall>(0), Operation<&FighterLoadFinish>(1),
                                                Operation<&CameraFileInstall>(2), Operation<&SceneBattleBind>(3),
                                                Operation<&FxPrepareEffectFiles>(4), Operation<&AttachPartsInit>(5),
                                                Operation<&HudLoadResources>(6)});
}

Vec4 WithW(const Vec4& v, float w) { return Vec4{v.x, v.y, v.z, w}; }

}  // namespace

// The result is 1 in every case, so this step never ends the start.
int32_t BattleStageInstall(uint32_t /*task*/) {
  CallSceneModule<kModuleEffectStageInstall>();
  return 1;
}

void BattleStart() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) {
    // Without a battle work no start task is created; the battle-scene module gets the start
    // instead.
    BattleSceneOnBattleStart();
    return;
  }
  if (BattleTaskCreate(rex::GuestAddressOfFunction<&BattleStartWaitLoad>(), kBattleStartTask, "BattleStart") == 0) {
    BattleLog().error("battle: the start task could not be created; the battle does not start");
    FlowRequestAfterBattle(kStartFailedResult);
  }
  BattleMotionScaleFill(*work);
}

void BattleStartWaitLoad(uint32_t task) {
  BattleWork* work = BattleWorkGet();
  // The stage is asked only after the files have settled. If any test fails, the task keeps its
  // update function and tries again on its next run.
  if (work == nullptr || !BattleSetUpSettled(*work) || BattleStageLoadCheck() != 1) return;
  work->last_request = 0u;
  // Stays 0 through the bank loads and install steps; StartMusic sets it to 1.
  work->files_ready = 0;
  FlowSignal();
  StartTaskBecome(task, rex::GuestAddressOfFunction<&BattleStartCollectBanks>());
}

void BattleStartCollectBanks(uint32_t task) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  BattleSoundReset();
  // All sets are handled before the first load, because BattleStartLoadBanks passes the address of
  // each set's cue to the sound service.
  for (SoundBankSet& set : work->sound_bank_sets) {
    BattleBankFilesTake(set.cue, set.cue2_address, set.cue2_size, set.files);
  }
  TaskRecord& record = StartTask(task);
  // The work words are set before the update function changes, since BattleStartLoadBanks reads
  // all three on its first run.
  record.work[kStartStep] = 0u;
  record.work[kStartSet] = 0u;
  record.work[kStartSetCount] = static_cast<uint32_t>(kSoundBankSets);
  record.update = rex::GuestAddressOfFunction<&BattleStartLoadBanks>();
}

void BattleStartLoadBanks(uint32_t task) {
  BattleWork* work = BattleWorkGet();
  // A load state other than 0 makes the task wait, so the next bank is not requested while the
  // sound side is still busy.
  if (work == nullptr || *gSoundLoadState != 0) return;
  TaskRecord& record = StartTask(task);
  uint32_t set = record.work[kStartSet];
  while (set < record.work[kStartSetCount] && !BankSetHasFiles(work->sound_bank_sets[set])) ++set;
  // Empty sets are skipped within one run. With files in set 1 alone, the first run moves from 0
  // to 1 and loads it, the second only advances to 2, and the third passes the end and finishes.
  record.work[kStartSet] = set;
  if (set < record.work[kStartSetCount]) {
    SoundBankSet& bank = work->sound_bank_sets[set];
    if (record.work[kStartStep] == 0u) {
      SoundCalls().SoundCommandLoadBank(rex::GuestAddressOf(&bank.cue));
      record.work[kStartStep] = 1u;
    } else {
      // The second half: the bank service of the third file's cue does nothing, so this frame only passes.
      record.work[kStartSet] = set + 1;
      record.work[kStartStep] = 0u;
    }
    return;
  }
  // The files are kept until every set is through. Dropping them right after a load would make the
  // set look empty on its second half, and the loop would move to the next set with the step still
  // at 1, skipping that set's load.
  for (SoundBankSet& bank : work->sound_bank_sets) {
    for (const int32_t f : {1, 0, 2}) BattleFileDrop(bank.files[f]);
  }
  BattleSoundReset();
  // BattleMainTask uses this same word as its install index, so it has to start at 0.
  record.work[kStartStep] = 0u;
  record.update = rex::GuestAddressOfFunction<&BattleMainTask>();
}

void BattleMainTask(uint32_t task) {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  FillInstallSteps();
  BattleScriptCommandsFill();
  TaskRecord& record = StartTask(task);
  const uint32_t step = record.work[kStartStep];
  // An index past the table and an empty slot both give 0, and no step is called.
  const uint32_t install = step < kBattleInstallSteps ? uint32_t{gBattleInstallSteps->slots[step]} : 0u;
  if (install != 0 && rex::GuestCall<int32_t>(install, task) == 0) {
    BattleStartEnd(task, "an install step found its files missing");
    return;
  }
  record.work[kStartStep] = step + 1;
  // Each run does one step. After steps 0 to 5 the task returns here; after step 6, the last one
  // filled, the same run goes on and starts the battle.
  if (step + 1 < kBattleInstallSteps && gBattleInstallSteps->slots[step + 1] != 0) return;
  if (work->data_file != 0u) {
    const uint32_t data = BattleFileTake(work->data_file);
    work->data_file_data = data;
    // The address is stored in the work before the data is run, and data of 0 is not run at all.
    if (data != 0) RunOnce(data);
  }
  UncoverTransition(work->params.battle_kind);
  StartMusic(*work);
  // The frame tasks come before the services, so a failure here ends the start with no service
  // started.
  if (!CreateFrameTasks()) {
    BattleStartEnd(task, "a frame task could not be created");
    return;
  }
  *gMotionHeightTable = rex::GuestAddressOf(&work->motion_scale_rows[0]);
  StartServices(*work);
  // The first phase needs the services started above, and it receives the task, so the kill has to
  // come after it.
  QVR1_STEP(RoundEnterCurrentPhase, task);
  TaskKill(task);
}

void BattleSetupViewParams() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) return;
  const uint32_t selected = SceneGetSelectedRecord();
  if (selected == 0) {
    // The flag is static, so the message is logged once for the whole program run, however often
    // the lights are set up without a record.
    static bool told = false;
    if (!told) BattleLog().error("battle: no stage lighting record is selected; the battle lights stay as they are");
    told = true;
    return;
  }
  const StageLightRecord& r = *rex::GuestPtr<StageLightRecord>(selected);
  if (work->scene_light0 != 0u) {
    SceneLight& light = *rex::GuestPtr<SceneLight>(work->scene_light0);
    light.type = kSceneLightDirectional;
    light.direction = r.direction;
    light.colour = WithW(r.colour, kBattleLight0ColourW);
    // The bits are added to those already set, unlike the point light below, where some are
    // cleared first.
    light.flags = static_cast<uint16_t>(light.flags | kLightGroupsAndEnable);
  }
  if (work->scene_light1 != 0u) {
    SceneLight& light = *rex::GuestPtr<SceneLight>(work->scene_light1);
    light.type = kSceneLightPoint;
    // The light takes the camera's eye as it is at this call and does not follow the camera on its
    // own. With no active camera it keeps its old position.
    if (work->active_camera != 0u) light.position = rex::GuestPtr<CameraRecord>(work->active_camera)->eye;
    light.colour = WithW(r.point_colour, kBattleLight1ColourW);
    light.falloff_start = kBattleLight1FalloffStart;
    light.falloff_end = kBattleLight1FalloffEnd;
    light.flags = static_cast<uint16_t>((light.flags & kPointLightKeep) | kPointLightSet);
  }
  // This vector is written even when neither light exists; its w is set to 0 whatever the record
  // holds.
  const Vec4& v = r.scene_light;
  *gSceneLightVector =
      Vec4{v.x * kBattleSceneLightScale, v.y * kBattleSceneLightScale, v.z * kBattleSceneLightScale, 0.0f};
}

REX_FUNC(BattleStageInstall);
REX_FUNC(BattleStart);
REX_FUNC(BattleStartWaitLoad);
REX_FUNC(BattleStartCollectBanks);
REX_FUNC(BattleStartLoadBanks);
REX_FUNC(BattleMainTask);
REX_FUNC(BattleSetupViewParams);
