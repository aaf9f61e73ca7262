/*
 * Takes the flow screen from its file loads through the save dialog to its ending.
 * FlowScreenWaitFiles polls the requests, binds the results and sets a countdown;
 * FlowScreenSaveStep checks the scene queue once and opens the dialog when the countdown ends;
 * FlowScreenDialogWait closes it. Ending is reached from there, or straight from DialogStep when
 * no dialog opens, and the prompt_wanted word that QueueCheck left in the task decides between
 * returning to the flow and asking the question.
 */
#include <algorithm>
#include <array>

#include "game/core/data/run_once.h"
#include "game/render/resources/loader_records.h"
#include "game/scene/flow/constants.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/scene/flow/signals/flow_words.h"
#include "game/scene/flow/signals/transition_state.h"
#include "game/scene/flow_screen/flow_screen.h"
#include "game/scene/flow_screen/flow_screen_parts.h"
#include "game/services/loader/file_words.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr int32_t kDialogDelay = 40;
constexpr int32_t kQueueCheckAt = kDialogDelay - 1;
constexpr int32_t kPromptScene = 7;
constexpr int32_t kRewrittenScene = 8;
constexpr int32_t kSaveDialogKind = 4;
constexpr int32_t kSaveQuestion = 34;
constexpr int32_t kLanguageFlagPops = 1;
constexpr int32_t kDialogTransition = 10;
constexpr uint32_t kIdentityOffset = 208;
// The argument of the rewritten scene 8 for each of the progress data's 29 save indexes: a game mode 1 event's
// argument is its bank file, and the save index names the story entry play goes on from, whose event is numbered
// as screen H numbers its rows' events, 100 + the entry.
constexpr std::array<int16_t, 29> kRewrittenArguments = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109,
                                                         110, 111, 112, 113, 114, 115, 116, 117, 118, 119,
                                                         120, 121, 122, 123, 124, 125, 126, 127, 128};

void Bind() {
  // Has to come before FlowScreenKeepFiles, which clears the data words these addresses are read
  // from.
  FlowScreenTakeFiles();
  for (const rex::be<uint32_t>& block : gFlowScreen->data) {
    if (block != 0) RunOnce(static_cast<uint32_t>(block));
  }
  for (const rex::be<uint32_t>& sheet : gFlowScreen->sheets) {
    CallSceneModule<kModuleSpriteSheetRelocate>(static_cast<uint32_t>(sheet));
  }
  FlowScreenKeepFiles();
  FlowSignal();
  SoundSilenceEverything();
  // Set before the save below, so that the save sees the new index; with variants enabled the
  // index stays as it was.
  if (gGameState->variants_enabled == 0) gSceneParams->save_index = gFlowScreen->argument;
  FlowSaveSceneParams();
}

// The argument a queued scene 7 takes when it becomes scene 8.
int32_t RewrittenArgument() {
  const int32_t index = gSceneParams->save_index;
  // Index 28 is the last with an entry and gives 128; 29 or a negative index is logged and gives
  // 0.
  if (index < 0 || index >= static_cast<int32_t>(kRewrittenArguments.size())) {
    rex::log::Get("scene").error("no argument for the flow screen's scene 8 at save index {}; 0 is used", index);
    return 0;
  }
  return kRewrittenArguments[index];
}

void QueueCheck(FlowScreenTask& screen) {
  GameState& state = *gGameState;
  screen.prompt_wanted = 0;
  if (state.language_flag == kLanguageFlagPops) {
    // On this path the queue is popped first and the resulting request is examined; a scene 7
    // stays a scene 7.
    SceneQueuePop();
    if (*gSceneRequest == kPromptScene) {
      screen.prompt_wanted = 1;
      // FlowScreenSaveStep subtracts 1 right after this check, so the count reaches 0 and the
      // dialog step runs in the same update, cutting the rest of the delay.
      screen.countdown = 1;
    }
    return;
  }
  // The entry after the head is changed before the pop, so that the request taken from the queue
  // is already scene 8 with its new argument. The modulo wraps from the last entry to the first.
  SceneQueueEntry& next = state.queue[(state.queue_head + 1) % kSceneQueueCapacity];
  if (next.scene == kPromptScene) {
    screen.prompt_wanted = 1;
    screen.countdown = 1;
    next.scene = kRewrittenScene;
    next.argument = RewrittenArgument();
  }
  SceneQueuePop();
}

// What follows the dialog (or its failure to open): back to the flow, or the strips and the prompt.
void Ending(uint32_t task, int32_t transition, bool after_dialog) {
  if (FlowScreenTaskAt(task).prompt_wanted == 0) {
    CallSceneModule<kModuleTransitionStartCoverSound>(transition, 0u);
    FlowSetTransitionDone();
    FlowScreenGoIdle(task);
    return;
  }
  // When a dialog was opened, DialogStep had already started the uncovering; without one it has to
  // start here.
  if (!after_dialog) CallSceneModule<kModuleTransitionStartUncoverFull>(kTransitionKeepType, 0u);
  FlowScreenBuildStrips(task);
  FlowScreenSetState(task, rex::GuestAddressOfFunction<&FlowScreenPromptDelay>());
}

void DialogStep(uint32_t task) {
  // Stays cleared while the dialog is open; the failure path below and FlowScreenDialogWait set it
  // again.
  FlowFlagClear();
  const int32_t opened = CallSceneModule<kModuleDialogOpenForScreen>(
      kSaveDialogKind, gFlowScreen->data[2].Get(), gFlowScreen->data[3].Get(), gGameState.address() + kIdentityOffset,
      kSaveQuestion);
  if (opened > 0) {
    CallSceneModule<kModuleTransitionStartUncoverFull>(kDialogTransition, 0u);
    // Muted for the dialog; FlowScreenDialogWait puts the volume back to 1.0.
    SoundCalls().SoundCommandSetVolume(0, 0.0f);
    FlowScreenSetState(task, rex::GuestAddressOfFunction<&FlowScreenDialogWait>());
    return;
  }
  FlowFlagSet();
  Ending(task, kTransitionKeepType, false);
}

}  // namespace

void FlowScreenWaitFiles(uint32_t task) {
  const auto& loads = gFlowScreen->loads;
  // One request still loading holds everything back, because Bind takes all six files at once.
  if (std::ranges::any_of(loads, [](uint32_t load) { return FileWordLoading(load); })) return;
  for (const uint32_t load : loads) {
    if (!FileWordFailed(load)) continue;
    rex::log::Get("scene").error("flow screen: file {} failed to load; the screen goes on without it",
                                 static_cast<int32_t>(rex::GuestPtr<LoadRequest>(load)->file_id));
  }
  Bind();
  FlowScreenTaskAt(task).countdown = kDialogDelay;
  FlowScreenSetState(task, rex::GuestAddressOfFunction<&FlowScreenSaveStep>());
}

void FlowScreenSaveStep(uint32_t task) {
  FlowScreenTask& screen = FlowScreenTaskAt(task);
  // Starting from 40, the first update only counts down and the second finds 39, so the queue is
  // checked once. With no scene 7 next, the dialog step follows on the 40th update.
  if (screen.countdown == kQueueCheckAt) QueueCheck(screen);
  screen.countdown = screen.countdown - 1;
  if (screen.countdown == 0) DialogStep(task);
}

void FlowScreenDialogWait(uint32_t task) {
  if (CallSceneModule<kModuleDialogOutcome>() == 0) return;
  FlowFlagSet();
  CallSceneModule<kModuleDialogClose>();
  SoundCalls().SoundCommandSetVolume(0, 1.0f);
  Ending(task, kDialogTransition, true);
}

REX_FUNC(FlowScreenWaitFiles);
REX_FUNC(FlowScreenSaveStep);
REX_FUNC(FlowScreenDialogWait);
