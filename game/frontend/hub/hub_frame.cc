/*
 * Carries the hub from loading to release: HubScreenLoad requests the files, HubFilesOver tells
 * when no request is still loading, and HubFilesTake turns the requests into handles and fills the
 * sprite-set and package tables. A file word is held in HubRequests first and in HubData
 * afterwards. The release functions end tasks and give resources back, whereas the reset functions
 * only zero the tables. The sub-screens' shared block has its own pair of these.
 */
#include "game/frontend/hub/hub_frame.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "game/core/data/run_once.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/constants.h"
#include "game/frontend/hub/hub_states.h"
#include "game/frontend/hub_screens.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/loader/file_words.h"
#include "game/services/loader/loader.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"

namespace {

// Zeroes the words and releases nothing, so what they own must be released beforehand unless the
// caller means to forget it, as the resets do.
template <typename Table>
void HubFrameClear(Table& table) {
  std::fill(std::begin(table), std::end(table), 0u);
}

// The name the hub's file words are logged under.
constexpr std::string_view kHubFileOwner = "menu hub";

// Lets go of every file word of the table (requests closed, handles released) and clears it.
template <typename Table>
void HubFileWordsDrop(Table& words) {
  for (rex::be<uint32_t>& word : words) FileWordDrop(word, kHubFileOwner);
}

// Closes every open request and releases every held handle of the hub, and
// forgets the player records.
void HubFilesClose() {
  HubFileWordsDrop(*HubRequests);
  HubFileWordsDrop(*HubData);
  HubFrameClear(*HubPlayerRecords);
}

// An empty slot gives 0, which the sprite-set and package tables carry on as the mark of a missing
// file.
uint32_t HubFileData(int32_t slot) {
  const uint32_t handle = (*HubData)[slot];
  return handle == 0 ? 0 : static_cast<uint32_t>(LoadedDataAt(handle).data);
}

}  // namespace

void HubScreenLoad() {
  // The loop below overwrites every request word, so whatever the words still own has to be let go
  // first.
  HubFilesClose();
  for (int32_t slot = 0; slot < kHubFileCount; ++slot) {
    (*HubRequests)[slot] = FileWordRequest(hub::kFileIds[slot], 1, kHubFileOwner);
  }
  if (gGameState->first_visit == 0) ScreenCLoad(1);
}

void HubScreenStart() {
  (*HubTasks)[hub::kMainSlot] = TaskCreateNamed(rex::GuestAddressOfFunction<&HubStateSetup>(), 0, hub::kMainPriority,
                                                hub::kGroupBits, hub::kHubClassBits, hub::kMainName);
}

void HubScreenRelease() {
  // Tasks end before the files go, because the sprite elements and the panel hold package
  // addresses that point into the file data.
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
  HubFileWordsDrop(*SubScreenRequests);
  HubFileWordsDrop(*SubScreenData);
  for (rex::be<uint32_t>& block : *SubScreenBuffers) {
    // These blocks belong to the pool and not to the loader, so they are freed one by one instead
    // of through HubFileWordsDrop.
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

// The shared helper gets the address of the hub's own table, so set counts within HubSpriteSets.
void HubSpriteDescInit(uint32_t desc, int32_t set, int32_t image) {
  SpriteDescInitOver(HubSpriteSets.address(), desc, set, image);
}

void HubSpriteAnimTask(uint32_t task) { SpriteAnimTaskOver(HubSpriteSets.address(), task); }

bool HubFilesOver() {
  return std::ranges::none_of(*HubRequests, [](uint32_t word) { return FileWordLoading(word); });
}

// Call this once HubFilesOver returns true. The order matters: handles reach HubData first, the
// two tables are read from there, and the preparation loops then walk the tables.
void HubFilesTake() {
  for (int32_t slot = 0; slot < kHubFileCount; ++slot) {
    rex::be<uint32_t>& word = (*HubRequests)[slot];
    // The request was refused or has already been taken; HubData keeps its word for this slot.
    if (word == 0u) continue;
    FileWordTakeHandle(word, kHubFileOwner);
    (*HubData)[slot] = word;  // the handle, or 0 for a file that did not load
    word = 0u;
  }
  for (int32_t set = 0; set < kHubSpriteSetCount; ++set) (*HubSpriteSets)[set] = HubFileData(hub::kSpriteSetSlots[set]);
  for (int32_t p = 0; p < kHubPackageCount; ++p) (*HubPackages)[p] = HubFileData(hub::kPackageSlots[p]);
  for (const rex::be<uint32_t>& package : *HubPackages) {
    // A file that did not load has 0 here and is passed over, so the other packages are still
    // prepared; the sheets below follow the same rule.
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
