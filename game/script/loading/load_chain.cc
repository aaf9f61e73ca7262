/*
 * Carries a script's file load in two halves. EventLoadRequest queues the file, installs the
 * kind's wait function as pre hook B and stops the thread; EventLoadWait polls the request, passes
 * the loaded data to the kind's setup call, closes the requests and lets the script go on. In
 * between, the target slot lives in the thread's v[0] and the request in the work record, so
 * neither may be overwritten while the thread waits.
 */
#include "game/script/loading/load_chain.h"

#include <string>

#include "game/core/steps/step_watch.h"
#include "game/render/resources/loaded_file.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/command_helpers/script_load_queue.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_records.h"
#include "game/script/loading/load_waits.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_call.h"
#include "rex/logging/log.h"

namespace {

// The guest address of each kind's wait function, in EventLoadKind order.
using WaitAddress = uint32_t (*)();
// Indexed by the kind's value, like kCommandNames, so a new kind needs its entry at the same
// position in both; a misplaced one would install another kind's wait.
constexpr WaitAddress kWaitAddresses[kEventLoadKinds] = {
    &rex::GuestAddressOfFunction<&EventWaitModelTracked>,  &rex::GuestAddressOfFunction<&EventWaitModel>,
    &rex::GuestAddressOfFunction<&EventWaitModelExtra>,    &rex::GuestAddressOfFunction<&EventWaitModelMotion>,
    &rex::GuestAddressOfFunction<&EventWaitBindingMotion>, &rex::GuestAddressOfFunction<&EventWaitPicture>,
    &rex::GuestAddressOfFunction<&EventWaitCamera>,        &rex::GuestAddressOfFunction<&EventWaitLight>,
    &rex::GuestAddressOfFunction<&EventWaitData>,          &rex::GuestAddressOfFunction<&EventWaitExtraFile>,
    &rex::GuestAddressOfFunction<&EventWaitSequenceFile>,  &rex::GuestAddressOfFunction<&EventWaitBankFirst>,
    &rex::GuestAddressOfFunction<&EventWaitBankSecond>,
};

// The command names of each kind for the log (the by-id command; the by-name one adds "Named").
constexpr const char* kCommandNames[kEventLoadKinds] = {
    "EventCmdLoadModelTracked",  "EventCmdLoadModel",     "EventCmdLoadModelExtra", "EventCmdLoadModelMotion",
    "EventCmdLoadBindingMotion", "EventCmdLoadPicture",   "EventCmdLoadCamera",     "EventCmdLoadLight",
    "EventCmdLoadData",          "EventCmdLoadExtraFile", "EventCmdLoadSequence",   "EventCmdLoadBankFirst",
    "EventCmdLoadBankSecond",
};

}  // namespace

uint32_t EventLoadRequest(uint32_t work, uint32_t thread, EventLoadKind kind, bool by_name) {
  const uint32_t first = EventLoadKindHasEntry(kind) ? 1 : 0;  // the name or id word
  // An entry word, where the kind has one, sits at word 0 and moves the rest up by one. The slot
  // follows a name directly but lies two words past an id: word 3 for a load by id with an entry,
  // word 1 for a load by name without one.
  const uint32_t slot_word = first + (by_name ? 1 : 2);
  ScriptThreadAt(thread).v[0] = static_cast<uint32_t>(CommandWord(thread, slot_word));
  const int index = static_cast<int>(kind);
  const std::string command = std::string(kCommandNames[index]) + (by_name ? "Named" : "");
  const ScriptLoadSource source{.by_name = by_name, .word = CommandWord(thread, first)};
  // When nothing was queued, no hook is installed and the script goes on in the same frame, though
  // v[0] already holds the slot.
  if (!ScriptLoadQueue(work, thread, source, command)) return kScriptContinue;
  ScriptWorkAt(work).pre_hook_b = kWaitAddresses[index]();
  return kScriptWaitResume;
}

uint32_t EventLoadWait(uint32_t work, uint32_t thread, EventLoadKind kind) {
  ScriptTaskWork& held = ScriptWorkAt(work);
  LoadRequest& request = LoadRequestAt(held.pending_request);
  // The hook is still installed at this point, so the poll repeats next frame.
  if (!LoadRequestOver(request)) return kScriptWaitResume;
  held.pre_hook_b = 0;
  const int32_t slot = static_cast<int32_t>(static_cast<uint32_t>(ScriptThreadAt(thread).v[0]));
  if (request.state == kLoadFailed) {
    rex::log::Get("script").error("{}: its file did not load; slot {} stays as it was and the script goes on",
                                  kCommandNames[static_cast<int>(kind)], slot);
  } else {
    const uint32_t handle = request.handle.address();
    const uint32_t data = LoadedDataAt(handle).data;
    // The entry is read from the stack again here, so word 0 must still be what the command was
    // given.
    EventResourceSetupCall(kind, {.context = CommandContextSlot(work),
                                  .slot = slot,
                                  .entry = EventLoadKindHasEntry(kind) ? CommandWord(thread, 0) : 0,
                                  .handle = handle,
                                  .data = data,
                                  .size = FileExtentAround(data).size,
                                  .work = work});
    request.handle = 0;  // the record now holds the handle's reference
  }
  // Reached after a failed load too, so the request is closed either way. On success its handle
  // has been taken out first, and the close finds none there.
  LoaderClose(held.pending_request, 0);
  // The second request is optional, with 0 meaning none. Zeroing both words keeps a later wait
  // from closing these requests again.
  if (held.second_request != 0) LoaderClose(held.second_request, 0);
  held.second_request = 0;
  held.pending_request = 0;
  return kScriptContinue;
}
