/*
 * Starts the bracket screen's tasks and turns its loaded files into sprite groups.
 * SceneVoiceScreenStart creates the main task in BracketLoadState, the models' draw task and the
 * voice queue, and keeps their handles in BracketWork for the later release. BracketLoadState
 * waits for the requests made by SceneFilesLoadB, passes the files through BracketTakeFile and
 * switches to one of two openings, depending on whether a round has been played. The two draw
 * states at the end are run by tasks of their own and draw the transition models and the stage
 * effects.
 */
#include <string_view>

#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/tournament/bracket_screen.h"
#include "game/frontend/tournament/bracket_states.h"
#include "game/frontend/tournament/bracket_task.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/frontend/tournament/constants.h"
#include "game/frontend/tournament/tournament_services.h"
#include "game/frontend/transition_models/transition_draw.h"
#include "game/frontend/transition_models/transition_models.h"
#include "game/frontend/widgets/stream_queue.h"
#include "game/model/draw/part_queue.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/render/view/screen_fade.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/services/loader/file_words.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/stage/control/effect_system.h"
#include "game/ui/screen_service.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/transition/transition.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

namespace tn = tournament;

constexpr std::string_view kBracketLoadOwner = "bracket screen";

void BracketStopSound() {
  // The streams stay silent until BracketRoundOpenState sets the master volume back to 1.
  SoundCalls().StreamSetMasterVolume(0.0f);
  SoundCalls().SoundCommandSetVolume(0, 1.0f);
}

}  // namespace

void SceneVoiceScreenStart() {
  BracketWork& w = *gBracketWork;
  w.main_task = TaskCreateNamed(rex::GuestAddressOfFunction<&BracketLoadState>(), 0, tn::kStatePriority, tn::kGroupBits,
                                tn::kStateClass, "bracket");
  w.screen_draw_task = TaskCreateNamed(rex::GuestAddressOfFunction<&BracketScreenDrawState>(), 0,
                                       tn::kScreenDrawPriority, tn::kGroupBits, tn::kDrawClass, "bracket models");
  w.voice_queue = StreamQueueStart(tn::kVoiceChannel, tn::kVoiceQueuePriority);
  FlowSignal();
  // Before the first round the running stream is left playing; a return from a match stops it.
  if (w.rounds_played == 0) return;
  SoundCalls().StreamStop(-1);
  BracketStopSound();
}

void BracketLoadState(uint32_t task) {
  BracketWork& w = *gBracketWork;
  // The loader serves in order: once the screen's sheet, asked for last, is over, so is every other file.
  for (const rex::be<uint32_t>* request :
       {&w.bracket_data_request, &w.bracket_sheet_request, &w.screen_data_request, &w.screen_sheet_request}) {
    // A file still loading ends this run, and the task tries again on its next one. A request of 0
    // stands for a file that was not asked for.
    if (FileWordLoading(*request)) return;
  }
  // Before the first round the bracket's files are the front-end menu's, handed over with the tournament.
  if (w.bracket_data_request != 0)
    BracketTakeFile(w.bracket_data_request, w.bracket_data, false, tn::kBracketDataFile, kBracketLoadOwner);
  if (w.bracket_sheet_request != 0)
    BracketTakeFile(w.bracket_sheet_request, w.bracket_sheet, true, tn::kBracketSheetFile, kBracketLoadOwner);
  BracketTakeFile(w.screen_data_request, w.screen_data, false, tn::kScreenDataFile, kBracketLoadOwner);
  BracketTakeFile(w.screen_sheet_request, w.screen_sheet, true, tn::kScreenSheetFile, kBracketLoadOwner);
  // The portraits come from the bracket's files and the frame from the screen's, so they form two
  // groups.
  w.entrant_group = SpriteGroupCreate(w.bracket_data, w.bracket_sheet, tn::kEntrantGroupParam, tn::kEntrantGroupSlots,
                                      tn::kGroupBasePriority);
  w.screen_group = SpriteGroupCreate(w.screen_data, w.screen_sheet, tn::kScreenGroupParam, tn::kScreenGroupSlots,
                                     tn::kGroupBasePriority);
  // Sprite calls that name no group work on the current one, so this has to come before the
  // opening states create the frame. The entrants' portraits are reached through the calls that
  // take a group.
  SpriteGroupSetCurrent(w.screen_group);
  QVR1_STEP(SceneFileSetTakeData);
  if (w.rounds_played == 0) {
    // The none value keeps BracketLayout away from the opening's headers until they have landed.
    w.player_slot = kBracketNoPlayerSlot;
    BracketSwitch(task, rex::GuestAddressOfFunction<&BracketFirstRoundOpenState>());
  } else {
    QVR1_STEP(SceneScreenCSideRelease);
    BracketStopSound();
    SoundCalls().StreamStop(-1);
    // BracketRoundOpenState counts this word down before it builds anything, so it must be set
    // before the switch.
    rex::GuestPtr<TaskRecord>(task)->work[0] = static_cast<uint32_t>(tn::kLaterRoundCounter);
    BracketSwitch(task, rex::GuestAddressOfFunction<&BracketRoundOpenState>());
  }
  SoundCommandSetBankVolume(0, gGameState->settings.volumes[1].Get());
  SoundCommandPlay(0, 0, tn::kSoundOpen, 0);
  ScreenCalls().TransitionStartUncoverFull(0, rex::GuestAddressOfFunction<&ModelTransitionStill>());
}

void BracketScreenDrawState(uint32_t /*task*/) {
  // The fade is reset on both sides of the draw, so neither the models nor what is drawn next
  // inherits an earlier setting.
  ScreenFadeSet(0, 0);
  TransitionModelDraw(0, 0.0f);
  ScreenFadeSet(0, 0);
}

void BracketStagePassState(uint32_t /*task*/) {
  MatrixPush(0);
  // The effects are updated and drawn under the stage's matrix. The pop matches the push above and
  // brings back the former matrix before the queued model parts are flushed.
  MatrixSetCurrent(rex::GuestAddressOf(&gBracketWork->stage_matrix));
  QVR1_STEP(EffectTasksUpdate);
  QVR1_STEP(EffectFrameBegin);
  QVR1_STEP(EffectTasksDrawMain);
  QVR1_STEP(EffectTasksDrawLayers);
  MatrixPop(1);
  ModelQueueFlush();
  ScreenFadeSet(0, 0);
}

// Moves a loaded file from its request word to its data word and prepares it. On return the data
// word holds either a block known as prepared or 0.
void BracketTakeFile(rex::be<uint32_t>& request, rex::be<uint32_t>& data, bool sheet, int32_t file,
                     std::string_view owner) {
  data = FileWordTakeData(request, owner);
  if (data == 0) return;
  // The two kinds of file are prepared differently: a sheet has its shape data relocated, a data
  // file goes through RunOnce. Whether the block is known is asked after that step.
  if (sheet)
    ShapeDataRelocate(data);
  else
    RunOnce(data);
  if (PreparedBlockKnown(data)) return;
  rex::log::Get("frontend").error("{}: file {} was not prepared; the screen goes on without it", owner, file);
  // The block is freed and the word zeroed together, so BracketFilesRelease does not free it a
  // second time.
  PoolFree(data);
  data = 0u;
}

REX_FUNC(SceneVoiceScreenStart);
REX_FUNC(BracketLoadState);
REX_FUNC(BracketScreenDrawState);
REX_FUNC(BracketStagePassState);
