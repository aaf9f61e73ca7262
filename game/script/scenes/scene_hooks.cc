/*
 * Supplies the callbacks that StartScene installs in an event scene's script context. They prepare
 * the context's block and objects, set up each new thread's work, restore the volumes at the end
 * of the context and close requests that an exiting thread still holds. The end hook and the exit
 * hook work as a pair on the two request words.
 */
#include "game/script/scenes/scene_hooks.h"

#include "game/core/constants.h"
#include "game/core/tasks/task_manager.h"
#include "game/scene/flow/records/game_state.h"
#include "game/script/engine/script_records.h"
#include "game/script/scenes/event_data_reset.h"
#include "game/services/loader/loader.h"
#include "game/sound/sound_commands.h"
#include "game/sound/sound_service.h"
#include "game/sound/stream_channels.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_memory.h"

namespace {

constexpr int32_t kEventSoundBank = 15;
constexpr int32_t kEveryStreamChannel = -1;
// The settings' volumes of the event sound bank and of the streams.
constexpr uint32_t kBankVolume = 1;
constexpr uint32_t kStreamVolume = 2;

// Takes the word by reference so that the thread's own field is cleared along with the close.
void CloseOwnedRequest(rex::be<uint32_t>& word) {
  if (word != 0) LoaderClose(word, 0);
  word = 0;
}

}  // namespace

uint32_t EventSceneHookStart(uint32_t context_address, int32_t) {
  const ScriptContext& context = ScriptContextAt(context_address);
  rex::Store<int32_t>(context.context_block, context.slot);
  EventObjectsLoad(context.slot);
  return 0;
}
REX_FUNC_AT(EventSceneHookStart, 0x82112948);

uint32_t EventSceneHookEnd(uint32_t work_address, uint32_t restarted) {
  ScriptTaskWork& work = ScriptWorkAt(work_address);
  // The exit hook closes any nonzero word, so leftover values here would make it close requests
  // this thread never opened.
  work.second_request = 0;
  work.pending_request = 0;
  work.motion_step = qvr1::core::ImageOne();
  if (restarted != 0) {
    // The stack register is the script's to set: a top outside guest memory gives the new thread's block a 0.
    const uint32_t top = ScriptThreadAt(restarted).v[kRegStack];
    uint32_t stack_top = 0;
    // The check covers the four bytes about to be read; a failed check is logged and the thread
    // still starts, with 0.
    if (rex::memory::GuestMemory::Instance().IsCommitted(top, 4)) {
      stack_top = rex::Load<uint32_t>(top);
    } else {
      rex::log::Get("script").error(
          "EventSceneHookEnd: the restarted thread's stack top 0x{:08X} is outside guest memory; the new thread's "
          "block starts with 0",
          top);
    }
    rex::Store<uint32_t>(ScriptThreadAt(work.thread).v[kRegThreadBlock], stack_top);
  }
  return 0;
}
REX_FUNC_AT(EventSceneHookEnd, 0x821129E0);

uint32_t EventSceneHookContextEnd(uint32_t context_address, uint32_t) {
  const GameSettings& settings = gGameState->settings;
  SoundCommandSetBankVolume(kEventSoundBank, static_cast<float>(settings.volumes[kBankVolume]));
  SoundCalls().StreamSetVolume(kEveryStreamChannel, static_cast<float>(settings.volumes[kStreamVolume]));
  EventObjectsLoad(ScriptContextAt(context_address).slot);
  return 0;
}
REX_FUNC_AT(EventSceneHookContextEnd, 0x82112980);

void EventSceneHookThreadExit(uint32_t task) {
  // This hook receives the task's address, not the work's as the end hook does, hence the added
  // offset.
  ScriptTaskWork& work = ScriptWorkAt(task + kScriptTaskWorkOffset);
  CloseOwnedRequest(work.second_request);
  CloseOwnedRequest(work.pending_request);
}
REX_FUNC_AT(EventSceneHookThreadExit, 0x82112A20);
