/*
 * Lets a running script start another bank without blocking: the command installs itself as a wait
 * hook and is called again until the file request is over. It then checks the bank, starts it in a
 * free context and passes the data handle to the script through v0, or 0 on failure.
 */
#include "game/script/scenes/script_start_wait.h"

#include "game/script/engine/constants.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_records.h"
#include "game/script/engine/script_stack.h"
#include "game/script/scenes/bank_start.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

// Starts the loaded bank in a free context with the caller's hooks; false (logged) when no context is free.
bool StartSecondScript(const ScriptContext& caller, const LoadRequest& request, int32_t script) {
  // The context is taken first, so that a failure leaves the caller's block and the request as
  // they were.
  const int32_t slot = ScriptContextAlloc(-1);
  if (slot < 0) {
    rex::log::Get("script").error(
        "EventWaitScriptStart: no script context is free for the bank of archive id {:#x}; "
        "its data is released",
        static_cast<int32_t>(request.file_id));
    return false;
  }
  const uint32_t handle = request.handle.address();
  rex::Store<uint32_t>(caller.context_block + 4, handle);
  const LoadedData& data = LoadedDataAt(handle);
  // The hooks come from the calling context, so the second script gets the same start, end and
  // exit handling as its caller.
  const ScriptContextHooks hooks{static_cast<uint32_t>(caller.extension_set.Get()), caller.start_hook,
                                 caller.context_end_hook, caller.end_hook, caller.thread_exit_hook};
  ScriptBankStart(slot, data.data, static_cast<uint32_t>(data.bytes_done.Get()), request.file_id, hooks, script);
  return true;
}

}  // namespace

uint32_t EventWaitScriptStart(uint32_t work_address, uint32_t thread_address) {
  ScriptTaskWork& work = ScriptWorkAt(work_address);
  const uint32_t request_address = work.pending_request;
  if (request_address == 0) {
    rex::log::Get("script").error("EventWaitScriptStart: no file request is pending; no script is started");
    // Clearing the hook ends the wait; left set, it would go on calling this function.
    work.pre_hook_b = 0;
    return kScriptContinue;
  }
  LoadRequest& request = LoadRequestAt(request_address);
  if (!LoadRequestOver(request)) {
    work.pre_hook_b = rex::GuestAddressOfFunction<&EventWaitScriptStart>();
    return kScriptWaitResume;
  }
  work.pre_hook_b = 0;
  ScriptThread& thread = ScriptThreadAt(thread_address);
  // Copied before the request gives up its handle, since v0 needs the value afterwards.
  const uint32_t handle = request.handle.address();
  // Set to 0 first, so that a refused bank and a lack of contexts both report failure without code
  // of their own.
  thread.v[0] = 0;
  if (const char* refusal = ScriptBankRefusal(request)) {
    rex::log::Get("script").error("EventWaitScriptStart: the bank of archive id {:#x} {}; no script is started",
                                  static_cast<int32_t>(request.file_id), refusal);
  } else if (StartSecondScript(ScriptContextAt(work.context), request,
                               static_cast<int32_t>(ScriptStackArgument(thread, 0)))) {
    thread.v[0] = handle;
    request.handle = 0;  // closing the request keeps the data: the script holds the reference through v0
  }
  // Reached on success and failure alike. After a failure the request still has its handle, so the
  // data goes with it.
  LoaderClose(request_address, 0);
  work.pending_request = 0;  // closed: the thread's exit and the next file request must not close it again
  return kScriptContinue;
}
REX_FUNC_AT(EventWaitScriptStart, 0x8214F168);
