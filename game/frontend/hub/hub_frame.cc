#include "game/frontend/hub/hub_frame.h"

#include <algorithm>
#include <iterator>

#include "game/core/data/run_once.h"
#include "game/core/steps/step_watch.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/constants.h"
#include "game/frontend/hub/hub_records.h"
#include "game/frontend/hub/hub_states.h"
#include "game/frontend/hub_screens.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/loader/loader.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

rex::log::Logger& HubFrameLog() { return rex::log::Get("frontend"); }

template <typename Table>
void HubFrameClear(Table& table) {
  std::fill(std::begin(table), std::end(table), 0u);
}

// Closes every open request of the table and clears it.
template <typename Table>
void HubRequestsClose(Table& requests) {
  for (rex::be<uint32_t>& request : requests) {
    if (request != 0) LoaderClose(request, 0);
    request = 0u;
  }
}

// Releases every held handle of the table and clears it.
template <typename Table>
void HubHandlesRelease(Table& handles) {
  for (rex::be<uint32_t>& handle : handles) {
    if (handle != 0) LoaderReleaseData(handle);
    handle = 0u;
  }
}

// Closes every open request and releases every held handle of the hub, and
// forgets the player records.
void HubFilesClose() {
  HubRequestsClose(*HubRequests);
  HubHandlesRelease(*HubData);
  HubFrameClear(*HubPlayerRecords);
}

uint32_t HubFileData(int32_t slot) {
  const uint32_t handle = (*HubData)[slot];
  return handle == 0 ? 0 : static_cast<uint32_t>(LoadedDataAt(handle).data);
}

}  // namespace

void HubScreenLoad() {
  HubFilesClose();
  for (int32_t slot = 0; slot < kHubFileCount; ++slot) {
    const int32_t id = hub::kFileIds[slot];
    const uint32_t request = QVR1_STEP(LoaderRequest, id, 0u, 1);
    if (request == kLoaderNoRecord) {
      HubFrameLog().error("menu hub: file {} could not be requested; it stays empty", id);
      continue;
    }
    (*HubRequests)[slot] = request;
  }
  if (gGameState->first_visit == 0) ScreenCLoad(1);
}

void HubScreenStart() {
  (*HubTasks)[hub::kMainSlot] = TaskCreateNamed(rex::GuestAddressOfFunction<&HubStateSetup>(), 0, hub::kMainPriority,
                                                hub::kGroupBits, hub::kHubClassBits, hub::kMainName);
}

void HubScreenRelease() {
  TaskKillGroup(hub::kGroupBits, hub::kHubClassBits, 0);
  HubFrameClear(*HubTasks);
  HubFilesClose();
}

void HubScreenReset() {
  HubFrameClear(*HubTasks);
  HubFrameClear(*HubData);
  HubFrameClear(*HubRequests);
  HubFrameClear(*HubPlayerRecords);
}

void HubSubScreensRelease() {
  TaskKillGroup(hub::kGroupBits, hub::kSubScreenClassBits, 0);
  HubFrameClear(*SubScreenShared);
  HubRequestsClose(*SubScreenRequests);
  HubHandlesRelease(*SubScreenData);
  for (rex::be<uint32_t>& block : *SubScreenBuffers) {
    if (block != 0) PoolFree(block);
    block = 0u;
  }
}

void HubSubScreensReset() {
  HubFrameClear(*SubScreenShared);
  HubFrameClear(*SubScreenRequests);
  HubFrameClear(*SubScreenData);
  HubFrameClear(*SubScreenBuffers);
}

void HubSpriteDescInit(uint32_t desc, int32_t set, int32_t image) {
  SpriteDescInitOver(HubSpriteSets.address(), desc, set, image);
}

void HubSpriteAnimTask(uint32_t task) { SpriteAnimTaskOver(HubSpriteSets.address(), task); }

bool HubFilesOver() {
  const uint32_t last = (*HubRequests)[kHubFileCount - 1];
  if (last == 0) return true;
  const uint32_t state = LoadRequestAt(last).state;
  return state == kLoadDone || state == kLoadFailed;
}

void HubFilesTake() {
  for (int32_t slot = 0; slot < kHubFileCount; ++slot) {
    const uint32_t request = (*HubRequests)[slot];
    (*HubRequests)[slot] = 0u;
    if (request == 0) continue;
    if (LoadRequestAt(request).state == kLoadDone) {
      (*HubData)[slot] = LoaderTakeHandle(request);
      continue;
    }
    HubFrameLog().error("menu hub: file {} did not load; it stays empty", hub::kFileIds[slot]);
    LoaderClose(request, 0);
  }
  for (int32_t set = 0; set < kHubSpriteSetCount; ++set) (*HubSpriteSets)[set] = HubFileData(hub::kSpriteSetSlots[set]);
  for (int32_t p = 0; p < kHubPackageCount; ++p) (*HubPackages)[p] = HubFileData(hub::kPackageSlots[p]);
  for (const rex::be<uint32_t>& package : *HubPackages) {
    if (package != 0) RunOnce(package);
  }
  for (const rex::be<uint32_t>& sheet : *HubSpriteSets) {
    if (sheet != 0) SpriteSheetRelocate(sheet);
  }
}

REX_FUNC(HubScreenLoad);
REX_FUNC(HubScreenStart);
REX_FUNC(HubScreenRelease);
REX_FUNC(HubScreenReset);
REX_FUNC(HubSubScreensRelease);
REX_FUNC(HubSubScreensReset);
REX_FUNC(HubSpriteDescInit);
REX_FUNC(HubSpriteAnimTask);
