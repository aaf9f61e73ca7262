#include "game/script/package/package_commands.h"

#include "game/render/resources/reloc_file.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/render/work/system_work_lists.h"
#include "game/script/command_helpers/command_arguments.h"
#include "game/script/command_helpers/script_load_queue.h"
#include "game/script/engine/constants.h"
#include "game/script/engine/script_records.h"
#include "game/script/loading/load_chain.h"
#include "game/script/package/package_file.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr int32_t kEntriesPerFrame = 5;

uint32_t LoadPackage(uint32_t work, uint32_t thread, bool by_name, const char* command) {
  if (!ScriptLoadQueue(work, thread, {.by_name = by_name, .word = CommandWord(thread, 0)}, command))
    return kScriptContinue;
  ScriptTaskWork& held = ScriptWorkAt(work);
  held.counter = 0;
  held.pre_hook_b = rex::GuestAddressOfFunction<&EventWaitPackage>();
  return kScriptWaitResume;
}

uint32_t PackageSize(uint32_t handle) { return static_cast<uint32_t>(LoadedDataAt(handle).bytes_done.Get()); }

}  // namespace

uint32_t EventCmdLoadPackageNamed(uint32_t work, uint32_t thread) {
  return LoadPackage(work, thread, true, "EventCmdLoadPackageNamed");
}
REX_FUNC_AT(EventCmdLoadPackageNamed, 0x82156638);

uint32_t EventCmdLoadPackage(uint32_t work, uint32_t thread) {
  return LoadPackage(work, thread, false, "EventCmdLoadPackage");
}
REX_FUNC_AT(EventCmdLoadPackage, 0x821566A8);

uint32_t EventWaitPackage(uint32_t work, uint32_t thread) {
  ScriptTaskWork& held = ScriptWorkAt(work);
  LoadRequest& request = LoadRequestAt(held.pending_request);
  if (!LoadRequestOver(request)) return kScriptWaitResume;
  const bool failed = request.state == kLoadFailed;
  if (failed) {
    rex::log::Get("script").error("EventWaitPackage: the package did not load; the script goes on without it");
  }
  const uint32_t handle = request.handle.address();
  const int32_t count = failed ? 0 : EventPackageRead(LoadedDataAt(handle).data, PackageSize(handle)).count;
  if (count > 0) {
    LoadedData& loaded = LoadedDataAt(handle);
    loaded.count = loaded.count + (count - 1);  // one reference for each entry's record
    request.handle = 0;                         // closing the request keeps the data
    held.package = handle;
  } else {
    held.package = 0;  // nothing kept: closing the request drops the data
  }
  LoaderClose(held.pending_request, 0);
  if (held.second_request != 0) LoaderClose(held.second_request, 0);
  held.second_request = 0;
  held.pending_request = 0;
  held.pre_hook_b = rex::GuestAddressOfFunction<&EventPackageStep>();
  return EventPackageStep(work, thread);
}
REX_FUNC_AT(EventWaitPackage, 0x82153C48);

uint32_t EventPackageStep(uint32_t work, uint32_t) {
  ScriptTaskWork& held = ScriptWorkAt(work);
  const uint32_t handle = held.package;
  if (handle == 0) {
    held.pre_hook_b = 0;
    return kScriptContinue;
  }
  const EventPackageView package = EventPackageRead(LoadedDataAt(handle).data, PackageSize(handle));
  // The step holds a reference of its own while it distributes: a skipped entry gives its share back, and so does a
  // set-up that refuses its record, so the package's last reference may go with any entry.
  LoadedDataAt(handle).count = LoadedDataAt(handle).count + 1;
  for (int32_t done = 0; held.counter < package.count && done < kEntriesPerFrame; ++done) {
    const int32_t index = held.counter;
    const EventPackageEntry& entry = EventPackageEntryAt(package, index);
    if (const std::optional<EventLoadKind> kind = EventPackageEntryKind(entry, package.size, index)) {
      // A chunk lies inside the package, not at the start of a block of its own: the set-up's preparation of it is
      // bounded by the package.
      RelocNestedScope inside(package.data, package.size);
      EventResourceSetupCall(*kind, {.context = CommandContextSlot(work),
                                     .slot = entry.slot,
                                     .entry = entry.detail,
                                     .handle = handle,
                                     .data = package.data + entry.data,
                                     .size = 0,
                                     .work = work});
    } else {
      LoaderReleaseData(handle);  // the skipped entry's share of the references
    }
    held.counter = index + 1;
  }
  const bool kept = LoadedDataAt(handle).count > 1;  // a record holds the package besides the step
  LoaderReleaseData(handle);
  if (held.counter < package.count) return kScriptWaitResume;
  held.pre_hook_b = 0;
  if (!kept) return kScriptContinue;
  // The registry's release walks every entry of the package, as it then reads it, when its data is freed.
  if (EventPackageEntriesInside(package.data, package.size)) {
    SystemWorkListAddC(SystemWorkBlock(), package.data);
  } else {
    rex::log::Get("script").error("event package at {:#010x}: an entry's data lies outside it; it is not registered",
                                  package.data);
  }
  return kScriptContinue;
}
REX_FUNC_AT(EventPackageStep, 0x8214FCF0);
