/*
 * Finishes what EventSceneStart began: a task polls the shared bank request, hands the loaded bank
 * to its slot and starts script 0 in a free context. Each run ends either with a started scene or
 * with a refusal passed to EventSceneCannotStart, and then the task kills itself.
 */
#include "game/core/tasks/task_manager.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "game/script/scenes/bank_start.h"
#include "game/script/scenes/event_scenes.h"
#include "game/script/scenes/scene_bank.h"
#include "game/script/scenes/scene_hooks.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

// Starts the slot's bank in a free context; false (logged) when both contexts are in use.
bool StartScene(int32_t slot) {
  const int32_t context = ScriptContextAlloc(-1);
  if (context < 0) {
    rex::log::Get("script").error(
        "EventSceneLoadTask: no script context is free for the event scene of slot {}; "
        "its bank is released",
        slot);
    return false;
  }
  (*gEventSceneContexts)[slot] = context;
  (*gEventSceneDoneFlags)[context] = (*gEventSceneEnded)[slot];
  // The done byte set above copies the ended byte, so a scene that was ended while still loading
  // starts with its script already told so.
  const ScriptContext& record = ScriptContextAt(ScriptContextAddress(context));
  // EventWaitScriptStart keeps the handle of a second bank in this word; a new scene has none yet.
  rex::Store<uint32_t>(record.context_block + 4, 0);
  const uint32_t bank = (*gEventSceneBanks)[slot];
  const ScriptBankHeader& header = *rex::GuestPtr<ScriptBankHeader>(bank);
  const ScriptContextHooks hooks{
      0, rex::GuestAddressOfFunction<&EventSceneHookStart>(), rex::GuestAddressOfFunction<&EventSceneHookContextEnd>(),
      rex::GuestAddressOfFunction<&EventSceneHookEnd>(), rex::GuestAddressOfFunction<&EventSceneHookThreadExit>()};
  ScriptBankStart(context, bank, header.length, static_cast<int32_t>(header.owner.Get()), hooks, 0);
  return true;
}

}  // namespace

void EventSceneLoadTask(uint32_t task) {
  const uint32_t request = *gEventSceneRequest;
  const LoadRequest& loaded = LoadRequestAt(request);
  // While the load is still running the task changes nothing and looks again on its next update.
  if (!LoadRequestOver(loaded)) return;
  const int32_t slot = static_cast<int32_t>(rex::GuestPtr<TaskRecord>(task)->work[0].Get());
  // Read now because EventSceneBankKeep closes the request, and a refusal below still needs the
  // file id.
  const int32_t file = loaded.file_id;
  const bool kept = EventSceneBankKeep(slot, request);
  *gEventSceneRequest = 0;
  const bool started = kept && StartScene(slot);
  if (kept && !started) EventSceneBankRelease(slot);
  if (!started) EventSceneCannotStart(slot, file);
  TaskKill(task);
  *gEventSceneTask = 0;
}
REX_FUNC_AT(EventSceneLoadTask, 0x82112A88);
