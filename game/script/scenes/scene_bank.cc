/*
 * Moves the loader's data reference from a finished request into a slot and gives it back later.
 * The bank address and the handle are set and cleared as a pair, so a nonzero handle means that
 * the slot still owes the loader one release.
 */
#include "game/script/scenes/scene_bank.h"

#include "game/script/engine/script_records.h"
#include "game/script/scenes/bank_start.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

REX_GLOBAL(EventSceneWords, gEventSceneBankHandles);

bool EventSceneBankKeep(int32_t slot, uint32_t request_address) {
  LoadRequest& request = LoadRequestAt(request_address);
  if (const char* refusal = ScriptBankRefusal(request)) {
    rex::log::Get("script").error(
        "EventSceneLoadTask: the bank of archive id {:#x} ({} bytes) {}; the scene is not started",
        static_cast<int32_t>(request.file_id), static_cast<int32_t>(request.bytes_done), refusal);
    LoaderClose(request_address, 0);
    return false;
  }
  const uint32_t handle = request.handle.address();
  const uint32_t bank = LoadedDataAt(handle).data;
  ScriptBankHeader& header = *rex::GuestPtr<ScriptBankHeader>(bank);
  // StartScene reads the length and the owner back from this header, as the request is gone by
  // then.
  header.length = static_cast<uint32_t>(request.bytes_done.Get());
  header.owner = static_cast<uint32_t>(request.file_id.Get());
  (*gEventSceneBanks)[slot] = bank;
  (*gEventSceneBankHandles)[slot] = handle;
  request.handle = 0;  // closing the request keeps the data: the slot holds the reference now
  LoaderClose(request_address, 0);
  return true;
}

void EventSceneBankRelease(int32_t slot) {
  // The handle is zeroed after the release, so releasing an empty slot, or the same slot twice,
  // drops nothing more.
  if (const uint32_t handle = (*gEventSceneBankHandles)[slot]; handle != 0) LoaderReleaseData(handle);
  (*gEventSceneBankHandles)[slot] = 0;
  (*gEventSceneBanks)[slot] = 0;
}

void EventSceneBanksForget() {
  for (int32_t slot = 0; slot < kEventSceneSlots; ++slot) {
    (*gEventSceneBankHandles)[slot] = 0;
    (*gEventSceneBanks)[slot] = 0;
  }
}
