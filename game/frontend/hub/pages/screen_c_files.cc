#include "game/frontend/hub/pages/screen_c_files.h"

#include "game/core/steps/step_watch.h"
#include "game/frontend/hub/pages/screen_c_records.h"
#include "game/services/loader/loader.h"
#include "rex/logging/log.h"

namespace {

rex::log::Logger& ScreenCFilesLog() { return rex::log::Get("frontend"); }

}  // namespace

void ScreenCFileRequest(int32_t slot, int32_t file_id) {
  const uint32_t request = QVR1_STEP(LoaderRequest, file_id, 0u, 1);
  if (request == kLoaderNoRecord) {
    ScreenCFilesLog().error("page viewer: file {} could not be requested; it stays empty", file_id);
    (*ScreenCRequests)[slot] = 0u;
    return;
  }
  (*ScreenCRequests)[slot] = request;
}

bool ScreenCFileOver(int32_t slot) {
  const uint32_t request = (*ScreenCRequests)[slot];
  if (request == 0) return true;
  const uint32_t state = LoadRequestAt(request).state;
  return state == kLoadDone || state == kLoadFailed;
}

uint32_t ScreenCFileTake(int32_t slot) {
  const uint32_t request = (*ScreenCRequests)[slot];
  if (request == 0) return 0;
  (*ScreenCRequests)[slot] = 0u;
  if (LoadRequestAt(request).state != kLoadDone) {
    ScreenCFilesLog().error("page viewer: file {} did not load; it stays empty",
                            LoadRequestAt(request).file_id.Get() & 0xFFFF);
    LoaderClose(request, 0);
    return 0;
  }
  (*ScreenCData)[slot] = LoaderTakeHandle(request);
  return ScreenCSlotData(slot);
}

void ScreenCDataDrop(int32_t slot) {
  const uint32_t handle = (*ScreenCData)[slot];
  if (handle != 0) LoaderReleaseData(handle);
  (*ScreenCData)[slot] = 0u;
}

void ScreenCFilesDrop() {
  for (int32_t slot = 0; slot < pages::kSlotCount; ++slot) {
    const uint32_t request = (*ScreenCRequests)[slot];
    if (request != 0) LoaderClose(request, 0);
    (*ScreenCRequests)[slot] = 0u;
    ScreenCDataDrop(slot);
  }
}

uint32_t ScreenCSlotData(int32_t slot) {
  const uint32_t handle = (*ScreenCData)[slot];
  return handle == 0 ? 0 : static_cast<uint32_t>(LoadedDataAt(handle).data);
}
