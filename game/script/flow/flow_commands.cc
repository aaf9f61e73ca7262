/*
 * Turns script commands into calls on the scene flow, the screen service and the sound service.
 * Operands come from the thread's stack, and the return value decides whether the script runs on
 * in this frame or waits. Waiting is built on pre hook B: a command stores a hook's guest address
 * in the work record, and the hook clears that field once it has finished. The field holds a
 * single address, so installing another hook replaces the one before it.
 */
#include "game/script/flow/flow_commands.h"

#include "game/render/state/draw_state.h"
#include "game/scene/flow/dispatch/scene_requests.h"
#include "game/scene/flow/signals/flow_signals.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/engine/constants.h"
#include "game/script/scenes/event_scenes.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "game/ui/screen_service.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

constexpr int32_t kEveryStream = -1;
// The bank whose voices are cut at once rather than released.
constexpr int32_t kEventCutBank = 15;
constexpr uint32_t kNoCallback = 0;

void StopBanksAndStreams() {
  SoundCalls().SoundCommandStopBank(kEveryBank);
  // Follows the general stop, so that this bank's voices are cut instead of being left to their
  // release.
  SoundCalls().SoundCommandKillBank(kEventCutBank);
  SoundCalls().StreamStop(kEveryStream);
}

// A transition start with the type word 0 and null callbacks: through the screen service, or a flow cover, which
// reaches it through the module table.
uint32_t StartWithType(uint32_t thread, void (ScreenService::*start)(int32_t type, uint32_t drawing)) {
  (ScreenCalls().*start)(CommandWord(thread, 0), kNoCallback);
  return kScriptContinue;
}
// The compiler picks the overload from the signature of the start function, so a command just
// names its transition. Starts that also take a done callback land here and get two nulls.
uint32_t StartWithType(uint32_t thread, void (ScreenService::*start)(int32_t type, uint32_t done, uint32_t drawing)) {
  (ScreenCalls().*start)(CommandWord(thread, 0), kNoCallback, kNoCallback);
  return kScriptContinue;
}
uint32_t StartWithType(uint32_t thread, void (*start)(int32_t type, uint32_t drawing)) {
  start(CommandWord(thread, 0), kNoCallback);
  return kScriptContinue;
}

}  // namespace

uint32_t EventCmdSceneQueuePush(uint32_t, uint32_t thread) {
  // The scene is pushed before its argument and so lies one word deeper: pushing 12 and then 3
  // queues scene 12 with argument 3.
  SceneQueuePush(CommandWord(thread, 1), CommandWord(thread, 0));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdSceneQueuePush, 0x82150918);

uint32_t EventCmdBattleFollowUpSet(uint32_t, uint32_t thread) {
  FlowSetReturnScene(CommandWord(thread, 1), CommandWord(thread, 0));
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdBattleFollowUpSet, 0x82150948);

uint32_t EventHookStopAllAudio(uint32_t work, uint32_t) {
  StopBanksAndStreams();
  DrawSetFogEnable(0u);
  // Makes the hook run once. Left in place, it would stop the sound again on the thread's
  // following frame.
  ScriptWorkAt(work).pre_hook_b = 0;
  return kScriptContinue;
}
REX_FUNC_AT(EventHookStopAllAudio, 0x82150978);

uint32_t EventCmdTransitionCover(uint32_t, uint32_t thread) {
  return StartWithType(thread, &ScreenService::TransitionStartCover);
}
REX_FUNC_AT(EventCmdTransitionCover, 0x821509D0);

uint32_t EventCmdTransitionCoverSound(uint32_t, uint32_t thread) {
  return StartWithType(thread, &ScreenService::TransitionStartCoverSound);
}
REX_FUNC_AT(EventCmdTransitionCoverSound, 0x82150A08);

uint32_t EventCmdFlowTransitionCover(uint32_t, uint32_t thread) { return StartWithType(thread, FlowTransitionCover); }
REX_FUNC_AT(EventCmdFlowTransitionCover, 0x82150A38);

uint32_t EventCmdFlowTransitionCoverSound(uint32_t, uint32_t thread) {
  return StartWithType(thread, FlowTransitionCoverSound);
}
REX_FUNC_AT(EventCmdFlowTransitionCoverSound, 0x82150A68);

uint32_t EventCmdFlowTransitionDone(uint32_t, uint32_t) {
  FlowSetTransitionDone();
  return kScriptContinue;
}
REX_FUNC_AT(EventCmdFlowTransitionDone, 0x82150A98);

uint32_t EventHookSceneDoneStopAudio(uint32_t work, uint32_t) {
  // The flag is looked up by the context's slot, so a context waits for its own scene and not for
  // another's. Returning here leaves the hook installed, and the test is repeated next frame.
  if ((*gEventSceneDoneFlags)[CommandContextSlot(work)] == 0) return kScriptWaitResume;
  ScriptWorkAt(work).pre_hook_b = 0;
  StopBanksAndStreams();
  return kScriptContinue;
}
REX_FUNC_AT(EventHookSceneDoneStopAudio, 0x82150AC0);

uint32_t EventCmdTransitionUncover(uint32_t, uint32_t thread) {
  return StartWithType(thread, &ScreenService::TransitionStartUncover);
}
REX_FUNC_AT(EventCmdTransitionUncover, 0x82150B28);

uint32_t EventCmdTransitionUncoverFull(uint32_t, uint32_t thread) {
  return StartWithType(thread, &ScreenService::TransitionStartUncoverFull);
}
REX_FUNC_AT(EventCmdTransitionUncoverFull, 0x82150B60);

uint32_t EventCmdStopAllAudioNext(uint32_t work, uint32_t) {
  // The flow gets its signal in this frame, while the sound plays on until the hook runs in the
  // next.
  FlowSignal();
  ScriptWorkAt(work).pre_hook_b = rex::GuestAddressOfFunction<&EventHookStopAllAudio>();
  return kScriptWaitResume;
}
REX_FUNC_AT(EventCmdStopAllAudioNext, 0x82154688);

uint32_t EventCmdSceneDoneWait(uint32_t work, uint32_t thread) {
  // The hook has to be installed before it is called. If the scene is already done, the call
  // clears the field and the script goes on at once; storing the address afterwards would bring
  // back a hook that had just removed itself.
  ScriptWorkAt(work).pre_hook_b = rex::GuestAddressOfFunction<&EventHookSceneDoneStopAudio>();
  return EventHookSceneDoneStopAudio(work, thread);
}
REX_FUNC_AT(EventCmdSceneDoneWait, 0x821546C8);
