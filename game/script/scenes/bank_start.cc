/*
 * Starts a script bank in a context and tells whether a finished load can supply one.
 * ScriptBankStart does not call ScriptBankRefusal itself.
 */
#include "game/script/scenes/bank_start.h"

#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"

void ScriptBankStart(int32_t slot, uint32_t bank, uint32_t length, int32_t owner, const ScriptContextHooks& hooks,
                     int32_t script) {
  ScriptContextBind(slot, bank, length, owner);
  ScriptContextSetParam44(slot, hooks.extension_set);
  ScriptContextSetStartHook(slot, hooks.start_hook);
  ScriptContextSetParam52(slot, hooks.context_end_hook);
  ScriptContextSetEndHook(slot, hooks.end_hook);
  ScriptContextSetParam60(slot, hooks.thread_exit_hook);
  // Comes last, so the bank is bound and the hooks are in place before the script starts.
  ScriptStart(slot, script);
}

const char* ScriptBankRefusal(const LoadRequest& request) {
  if (request.state == kLoadFailed) return "failed to load";
  const uint32_t handle = request.handle.address();
  // Both zero and the kLoaderHandleWanted marker count as having no handle.
  if (handle == 0 || handle == kLoaderHandleWanted) return "came without a loaded-data handle";
  if (request.bytes_done < static_cast<int32_t>(sizeof(ScriptBankHeader))) return "is shorter than a bank's header";
  return nullptr;
}
