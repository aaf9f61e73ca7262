/*
 * Runs the announcement before a tournament match as a chain of states on one task. It loads a
 * data file and a sheet, uncovers the screen, queues the round's voices, waits for the sides to
 * load, requests the next scene, fades the models in, queues the names and closes once the voices
 * are over. AnnounceLoad must come before AnnounceStart, because the first state waits on the
 * requests it makes. Handles live in the shared announcement work; the task's word 0 serves one
 * state after another as countdown, frame count and fade level.
 */
#include "game/frontend/tournament/announce.h"

#include <iterator>
#include <string_view>

#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/tournament/bracket_task.h"
#include "game/frontend/tournament/bracket_work.h"
#include "game/frontend/tournament/constants.h"
#include "game/frontend/tournament/scene_file_set.h"
#include "game/frontend/transition_models/transition_draw.h"
#include "game/frontend/transition_models/transition_models.h"
#include "game/frontend/widgets/stream_queue.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/services/loader/file_words.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/draw_list/draw_list_task.h"
#include "game/ui/screen_service.h"
#include "game/ui/sprite/sprite_elements.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/transition/transition.h"
#include "game/ui/transition/transition_drawings.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

REX_GLOBAL(AnnounceWork, gAnnounceWork);

namespace {

namespace tn = tournament;

constexpr std::string_view kAnnounceOwner = "match announcement";
constexpr int32_t kQueueIdle = 0;

// Decides both whether the round's voices are queued and which step the model fade uses.
bool RoundAnnounced() { return gGameState->settings.rules_switch == 0; }

void AnnounceVoice(uint32_t line) { BracketQueueVoice(gAnnounceWork->voice_queue, line); }

}  // namespace

void AnnounceLoad() {
  AnnounceWork& w = *gAnnounceWork;
  // Clearing the work forgets every handle in it, so an earlier run has to be released before this
  // is called.
  w = AnnounceWork{};
  w.data_request = FileWordRequest(tn::kAnnounceDataFile, 0, kAnnounceOwner);
  w.sheet_request = FileWordRequest(tn::kAnnounceSheetFile, 0, kAnnounceOwner);
}

void AnnounceStart() {
  gAnnounceWork->main_task = TaskCreateNamed(rex::GuestAddressOfFunction<&AnnounceLoadState>(), 0,
                                             tn::kAnnouncePriority, tn::kGroupBits, tn::kStateClass, "announcement");
}

void AnnounceRelease() {
  AnnounceWork& w = *gAnnounceWork;
  FileWordDrop(w.data_request, kAnnounceOwner);
  FileWordDrop(w.sheet_request, kAnnounceOwner);
  // The group was created from the data and the sheet, so it goes before they are freed.
  BracketDestroyGroup(w.group);
  PoolFreeWord(w.data);
  PoolFreeWord(w.sheet);
  // The main task comes last in the list: it is the one running when AnnounceCloseState calls
  // this.
  for (rex::be<uint32_t>* task : {&w.spark_emitter, &w.voice_queue, &w.draw_list_task, &w.main_task})
    TaskKillWord(*task);
}

void AnnounceRoundVoices() {
  const BracketWork& b = *gBracketWork;
  // The bytes are read as signed, so a negative round stays negative and is caught by the range
  // check below.
  const int32_t r = static_cast<int8_t>(b.rounds_played);
  const int32_t rounds = static_cast<int8_t>(b.round_count);
  const int32_t size = BracketSize();
  // The first round wins over the last when there is only one. With 4 rounds, round 0 takes the
  // first line, round 3 the second, and rounds 1 and 2 the third.
  AnnounceVoice(r == 0            ? tn::kRoundFirstVoices[0]
                : r == rounds - 1 ? tn::kRoundFirstVoices[1]
                                  : tn::kRoundFirstVoices[2]);
  // 8 entrants name rounds 0 and 1 by their own voice, 16 rounds 0 to 2, 20
  // every round; the rest is the final's voice, the last of the table.
  const int32_t entry = size == 2 || r <= size + 1 ? r : 4;
  // For size 0, round 1 keeps entry 1 while round 2 becomes entry 4. A round outside the table is
  // logged, and by then the opening line is already queued.
  if (entry < 0 || entry >= static_cast<int32_t>(std::size(tn::kRoundVoices))) {
    rex::log::Get("frontend").error("match announcement: round {} has no voice", r);
    return;
  }
  AnnounceVoice(tn::kRoundVoices[entry]);
}

void AnnounceLoadState(uint32_t task) {
  AnnounceWork& w = *gAnnounceWork;
  // Both files must be in before either is taken, so the state can simply run again until then.
  if (FileWordLoading(w.data_request) || FileWordLoading(w.sheet_request)) return;
  BracketTakeFile(w.data_request, w.data, false, tn::kAnnounceDataFile, kAnnounceOwner);
  BracketTakeFile(w.sheet_request, w.sheet, true, tn::kAnnounceSheetFile, kAnnounceOwner);
  SoundSilenceEverything();
  BracketWord(task, 0) = tn::kAnnounceOpenFrames;
  BracketSwitch(task, rex::GuestAddressOfFunction<&AnnounceOpenState>());
}

void AnnounceOpenState(uint32_t task) {
  rex::be<int32_t>& counter = BracketWord(task, 0);
  // Decremented before the test: a counter of 3 lets the third call through.
  counter = counter - 1;
  if (counter >= 1) return;
  AnnounceWork& w = *gAnnounceWork;
  w.group =
      SpriteGroupCreate(w.data, w.sheet, tn::kAnnounceGroupParam, tn::kAnnounceGroupSlots, tn::kGroupBasePriority);
  SpriteGroupSetCurrent(w.group);
  w.draw_list_task = SpriteDrawListTaskCreate(tn::kDrawListPriority);
  // The queue has to exist before the next state, which puts the first lines into it.
  w.voice_queue = StreamQueueStart(tn::kVoiceChannel, tn::kAnnounceQueuePriority);
  ScreenCalls().TransitionStartUncoverFull(0, rex::GuestAddressOfFunction<&TransitionDrawFadeBlack>());
  SoundCalls().StreamSetMasterVolume(1.0f);
  BracketSwitch(task, rex::GuestAddressOfFunction<&AnnounceVoiceState>());
}

void AnnounceVoiceState(uint32_t task) {
  SoundCalls().SoundCommandSetVolume(0, 1.0f);
  if (RoundAnnounced()) AnnounceRoundVoices();
  gAnnounceWork->spark_emitter = TaskCreateNamed(rex::GuestAddressOfFunction<&AnnounceSparkEmitterState>(), 0,
                                                 tn::kSparkEmitterPriority, tn::kGroupBits, tn::kStateClass, "sparks");
  BracketSwitch(task, rex::GuestAddressOfFunction<&AnnounceWaitSidesState>());
}

void AnnounceWaitSidesState(uint32_t task) {
  // Only an answer of exactly 1 ends the wait.
  if (SceneScreenCSideLoadCheck() != 1) return;
  SceneScreenCSideFinish();
  BracketSwitch(task, rex::GuestAddressOfFunction<&AnnounceNextSceneState>());
}

void AnnounceNextSceneState(uint32_t task) {
  GameState& state = *gGameState;
  const BracketWork& b = *gBracketWork;
  const int32_t n = state.short_list_word;
  // A word of 0 requests the match scene in any case. Above 0 it does so only while there is no
  // match result (below 0) and the word has not reached the round count: with 4 rounds, words 0 to
  // 3 can lead to a match and 4 goes to the flow scene. The match scene gets the word before it is
  // stepped; the flow scene leaves it unchanged.
  if (n == 0 || (n > 0 && b.match_result < 0 && n != static_cast<int8_t>(b.round_count))) {
    SceneRequest(tn::kMatchScene, n);
    state.short_list_word = n + 1;
  } else {
    SceneRequest(tn::kFlowScene, 0);
  }
  // The open state's countdown ended in this word, and the hold state counts up in it from 0.
  BracketWord(task, 0) = 0;
  BracketSwitch(task, rex::GuestAddressOfFunction<&AnnounceHoldState>());
}

void AnnounceHoldState(uint32_t task) {
  rex::be<int32_t>& counter = BracketWord(task, 0);
  counter = counter + 1;
  // A hold of N frames passes on call N + 1.
  if (counter <= tn::kAnnounceHoldFrames) return;
  // From here the same word holds a float, so the frame count is gone.
  BracketFloatWord(task, 0) = tn::kAnnounceSlideStart;
  BracketSwitch(task, rex::GuestAddressOfFunction<&AnnounceModelsInState>());
}

void AnnounceModelsInState(uint32_t task) {
  rex::be<float>& level = BracketFloatWord(task, 0);
  float l = level - (RoundAnnounced() ? tn::kAnnounceStepA : tn::kAnnounceStepB);
  // Clamped before it is stored and used, so the last frame fades at exactly 0: a level of 0.1
  // with a step of 0.25 ends at 0, not -0.15.
  if (l < 0.0f) l = 0.0f;
  level = l;
  ModelTransitionSidedFade(l);
  if (l > 0.0f) return;
  BracketSound(tn::kSoundModelsIn);
  TaskKillWord(gAnnounceWork->spark_emitter);
  BracketSwitch(task, rex::GuestAddressOfFunction<&AnnounceNamesState>());
}

void AnnounceNamesState(uint32_t task) {
  const BracketWork& b = *gBracketWork;
  // The fade call is repeated at its end level in this state and the two after it, which keeps the
  // models on screen once the fade is done.
  ModelTransitionSidedFade(0.0f);
  SpriteCreate(0, 0, 0, 0);
  // A voice of 0 means there is no line for that character, and the name is skipped. Lines are
  // queued in the order A, B, closing line, and the closing line is queued even when both names
  // are missing.
  if (const uint32_t a = BracketNameVoice(b.match_character_a, false); a != 0) AnnounceVoice(a);
  if (const uint32_t v = BracketNameVoice(b.match_character_b, true); v != 0) AnnounceVoice(v);
  AnnounceVoice(tn::kAnnounceClosingLine);
  BracketSwitch(task, rex::GuestAddressOfFunction<&AnnounceWaitVoicesState>());
}

void AnnounceWaitVoicesState(uint32_t task) {
  ModelTransitionSidedFade(0.0f);
  const uint32_t queue = gAnnounceWork->voice_queue;
  // Without a queue there is nothing to wait for and the closing starts at once.
  if (queue != 0) {
    const int32_t status = StreamQueueState(queue);
    const bool over = status == tn::kQueueFinished || status == kQueueIdle || StreamQueueFailed(queue) != 0;
    // An empty queue is not enough to go on: its state must also be finished, idle or failed.
    if (StreamQueueCount(queue) != 0 || !over) return;
  }
  SpriteCreate(0, 1, -1, 0);
  BracketSwitch(task, rex::GuestAddressOfFunction<&AnnounceCloseState>());
}

void AnnounceCloseState(uint32_t /*task*/) {
  ModelTransitionSidedFade(0.0f);
  // Holds the close back until bit 0x8 of sprite 0's state is set.
  if ((SpriteGetState(0) & 0x8) == 0) return;
  SceneFileSetRelease();
  // The release below kills this task, which has been drawing the models, so the covers are given
  // a function that goes on drawing them.
  const uint32_t models = rex::GuestAddressOfFunction<&ModelTransitionStillSided>();
  FlowTransitionCover(0, models);
  // The sound cover draws the models too; it has no done callback to give them to.
  FlowTransitionCoverSound(0, models);
  SoundCalls().SoundCommandSetVolume(0, 1.0f);
  // Must stay last: it ends the task that is running this state and clears away what the state
  // used.
  AnnounceRelease();
}

REX_FUNC(AnnounceLoad);
REX_FUNC(AnnounceStart);
REX_FUNC(AnnounceRelease);
REX_FUNC(AnnounceRoundVoices);
REX_FUNC(AnnounceLoadState);
REX_FUNC(AnnounceOpenState);
REX_FUNC(AnnounceVoiceState);
REX_FUNC(AnnounceWaitSidesState);
REX_FUNC(AnnounceNextSceneState);
REX_FUNC(AnnounceHoldState);
REX_FUNC(AnnounceModelsInState);
REX_FUNC(AnnounceNamesState);
REX_FUNC(AnnounceWaitVoicesState);
REX_FUNC(AnnounceCloseState);
