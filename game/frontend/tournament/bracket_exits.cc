/*
 * Takes the bracket screen out of its endings: into the match, from the result back to the flow,
 * and from the award to its next scene. ResultStateLeave and AwardStateLeaveScene18 are task
 * states that post a scene request, cover the screen and switch the task on. The award's state
 * also leaves a frame count in the task's first work word, which BracketStateLeaving counts down.
 * BracketExitToMatch releases the files at once, and BracketFadeTask ends itself when its level
 * reaches 1.
 */
#include "game/frontend/tournament/bracket_exits.h"

#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/tournament/bracket_screen.h"
#include "game/frontend/tournament/bracket_states.h"
#include "game/frontend/tournament/bracket_task.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/frontend/tournament/constants.h"
#include "game/frontend/tournament/tournament_services.h"
#include "game/frontend/transition_models/transition_draw.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/screen_fade.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/services/input/pads.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

namespace tn = tournament;

}  // namespace

void BracketExitToMatch() {
  BracketWork& w = *gBracketWork;
  // SceneFilesLoadB copies this word into rounds_played, so 0 means no round has been played and
  // there is no result to write into a node.
  if (gGameState->short_list_word != 0) {
    if (BracketNode* node = BracketNodeAt(w.player_node))
      node->state = w.player_settled_state;
    else
      rex::log::Get("frontend").error("bracket screen: no match of the player's to settle");
  }
  QVR1_STEP(SceneFileSetTakeData);
  BracketFilesRelease();
  *gDrawAuxFlag = 1u;
  SoundSilenceEverything();
  QVR1_STEP(AnnounceStart);
}

void ResultStateLeave(uint32_t task) {
  const BracketWork& w = *gBracketWork;
  GameState& state = *gGameState;
  const int32_t player = state.screen_param;
  const uint16_t pressed = BracketPad().pressed;
  // The state runs again until the voice queue is done; a skip button ends the wait early.
  if (!BracketVoicesDone(w.voice_queue) && (pressed & tn::kSkipButtons) == 0) return;
  // The character words are one per battle side: a player other than 0 and 1 has none.
  if (player == 0 || player == 1)
    state.fighters[player] = w.player_character;
  else
    rex::log::Get("frontend").error("bracket screen: player {} has no battle side; no character is written", player);
  SceneRequest(tn::kFlowScene, 0);
  FlowTransitionCover(tn::kCoverType, 0u);
  BracketSwitch(task, kTaskIdle);
}

void AwardStateLeaveScene18(uint32_t task) {
  BracketWord(task, 0) = tn::kLeavingFrames;
  SceneRequest(tn::kAwardScene, gBracketWork->size_index == 1 ? tn::kAwardArgument16 : tn::kAwardArgument20);
  FlowTransitionCover(tn::kAwardCoverType, 0u);
  BracketSwitch(task, rex::GuestAddressOfFunction<&BracketStateLeaving>());
}

void BracketStateLeaving(uint32_t task) {
  rex::be<int32_t>& counter = BracketWord(task, 0);
  // The count drops before the test, so a start value of 3 leaves on the third run.
  counter = counter - 1;
  if (counter > 0) return;
  PointsPopupClear();
  QVR1_STEP(PointsPopupRelease);
  BracketSwitch(task, kTaskIdle);
}

void BracketFadeTask(uint32_t task) {
  rex::be<float>& level = *rex::GuestPtr<rex::be<float>>(task + 48);
  const float now = level;
  // The level is drawn before it is stepped: with a step of 0.25 from 0, the draws are at 0, 0.25,
  // 0.5 and 0.75.
  ModelTransitionScaled(now);
  ScreenFadeSet(0, 0);
  level = now + tn::kModelFadeStep;
  if (level < 1.0f) return;
  TaskKill(task);
  // Cleared so that BracketFilesRelease does not kill a finished task; a word that already names
  // another task is left alone.
  if (gBracketWork->screen_draw_task == task) gBracketWork->screen_draw_task = 0u;
}

REX_FUNC(BracketExitToMatch);
REX_FUNC(ResultStateLeave);
REX_FUNC(AwardStateLeaveScene18);
REX_FUNC(BracketStateLeaving);
REX_FUNC(BracketFadeTask);
