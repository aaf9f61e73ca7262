/*
 * Runs the main task from the intro to the START prompt: music first, then the logo, then a wait
 * that ends in the title build or in leaving the screen. The return from the menu rejoins the same
 * path. `counter` times the states, and `partner` holds the logo's animator until START replaces
 * it with the fade quad.
 */
#include "game/frontend/start_screen/constants.h"
#include "game/frontend/start_screen/start_screen_elements.h"
#include "game/frontend/start_screen/start_screen_quads.h"
#include "game/frontend/start_screen/start_screen_states.h"
#include "game/model/message/message_window.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

namespace ss = start_screen;

constexpr int32_t kSceneALogoImage = 0;

void SceneAKillPartner(SceneAMainWork& main) {
  // Ends only the task named here; a logo's draw task has to be killed beforehand.
  const uint32_t partner = main.partner;
  main.partner = 0u;
  if (partner != 0) TaskKill(partner);
}

}  // namespace

void SceneAIntroState(uint32_t task) {
  SceneAMainWork& main = SceneAMain(task);
  const int32_t delay = main.music_delay;
  // The old value is tested, so a delay of 2 starts the music on the third frame. It then runs
  // below 0, which keeps the music from starting again.
  main.music_delay = delay - 1;
  if (delay == 0) {
    SoundCalls().SoundCommandSetVolume(0, 1.0f);
    SoundCalls().StreamSetVolume(ss::kMusicChannel, gGameState->settings.volumes[0].Get());
    SoundCalls().StreamPause(ss::kMusicChannel, 0);
    SoundCalls().StreamPlay(ss::kMusicChannel, ss::kIntroMusic, 0);
  }
  if (!SceneACountReadZero(task)) return;
  main.partner = SceneAElementCreate(ss::kIntroSet, kSceneALogoImage, ss::kIntroDrawPriority, 1, 0, 0);
  main.counter = ss::kPromptFrames;
  FlowSetStateByte(0);
  SceneASwitchTo<&SceneAPressStartState>(task);
}

void SceneAPressStartState(uint32_t task) {
  if (FlowGetResetRequest() != 0) {
    // While the message is up, neither START nor the prompt's countdown is handled.
    if (MessageRecordActive(rex::GuestAddressOf(&SystemWorkMessageWindow(SystemWorkBlock()))) != 0) return;
    FlowSetResetRequest(0);
  }
  SceneAMainWork& main = SceneAMain(task);
  // Tested before the countdown, so a press on the last frame still opens the title.
  if ((SceneAPressedButtons() & ss::kButtonStart) != 0) {
    SceneAPlaySound(ss::kSoundStart);
    const uint32_t logo = main.partner;
    // Has to precede the partner's kill, because the draw task is found through the animator.
    if (const uint32_t draw = SceneAElementDrawTask(logo)) TaskKill(draw);
    SceneAKillPartner(main);
    const uint32_t fade =
        SceneATaskCreate(rex::GuestAddressOfFunction<&SceneAFadeQuadTask>(), ss::kFadePriority, "A fade");
    // The quad and the main task each count the same 45 frames; the main counter is loaded even if
    // no quad was made.
    if (fade != 0) rex::Store<int32_t>(fade + kSceneAQuadCounterWord, ss::kFadeFrames);
    main.partner = fade;
    main.counter = ss::kFadeFrames;
    SceneASwitchTo<&SceneATitleBuildState>(task);
    return;
  }
  if (!SceneACountToZero(task)) return;
  FlowTransitionCover(-1, 0u);
  // The flow follows the attract request posted at the set-up; the other tasks run until it releases the screen.
  gSceneAWork->tasks[kSceneAMainSlot] = 0u;
  TaskKill(task);
}

void SceneAIntroReturnState(uint32_t task) {
  if (!SceneACountReadZero(task)) return;
  SceneAMainWork& main = SceneAMain(task);
  SceneAKillPartner(main);
  // With both words at 0 the intro state starts the music and creates the logo on its first frame.
  main.counter = 0;
  main.music_delay = 0;
  SceneASwitchTo<&SceneAIntroState>(task);
}

REX_FUNC(SceneAIntroState);
REX_FUNC(SceneAPressStartState);
REX_FUNC(SceneAIntroReturnState);
