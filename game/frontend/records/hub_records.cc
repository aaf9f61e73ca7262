/*
 * Binds the menu hub's shared words and tables to guest memory, most of them at fixed addresses,
 * and looks up the active player record through HubPlayerIndex and HubPlayerRecords.
 */
#include "game/frontend/records/hub_records.h"

#include "rex/cpu/registration.h"

REX_GLOBAL_AT(Vec4, HubTint, 0x823DB8D0);
REX_GLOBAL_AT(rex::be<int32_t>, HubMusicRestart, 0x823DB8E0);
REX_GLOBAL_AT(rex::be<int32_t>, HubPlayerIndex, 0x823DB8E4);
REX_GLOBAL_AT(HubTaskTable, HubTasks, 0x823DB8E8);
REX_GLOBAL_AT(HubPackageTable, HubPackages, 0x823DB924);
REX_GLOBAL_AT(HubFileTable, HubData, 0x823DB93C);
REX_GLOBAL_AT(HubSpriteSetTable, HubSpriteSets, 0x823DB9A8);
REX_GLOBAL_AT(HubFileTable, HubRequests, 0x823DB9B8);
REX_GLOBAL_AT(HubRecordTable, HubPlayerRecords, 0x823DBA24);
REX_GLOBAL_AT(rex::be<int32_t>, HubStartEntry, 0x823DBA2C);
REX_GLOBAL_AT(rex::be<int32_t>, ScreenBSlotCursor, 0x823DB508);
REX_GLOBAL_AT(HubSideList, gHubSideList, 0x823DBD1C);
REX_GLOBAL(rex::be<uint32_t>, gPanelPlacementCheck);
REX_GLOBAL(SubScreenBufferTable, SubScreenBuffers);
REX_GLOBAL(SubScreenSharedTable, SubScreenShared);
REX_GLOBAL(SubScreenFileTable, SubScreenData);
REX_GLOBAL(SubScreenFileTable, SubScreenRequests);

// Each check proves that a table ends exactly where the next begins: 15 task words take 60 bytes
// (0x3C), and 0x823DB8E8 + 0x3C = 0x823DB924.
static_assert(0x823DB8E8 + sizeof(HubTaskTable) == 0x823DB924);
static_assert(0x823DB93C + sizeof(HubFileTable) == 0x823DB9A8);
static_assert(0x823DB9A8 + sizeof(HubSpriteSetTable) == 0x823DB9B8);
static_assert(0x823DB9B8 + sizeof(HubFileTable) == 0x823DBA24);

// An index other than 0 or 1 gives 0 instead of reading past the two-entry table.
uint32_t HubActiveRecord() {
  const int32_t index = *HubPlayerIndex;
  return index == 0 || index == 1 ? static_cast<uint32_t>((*HubPlayerRecords)[index]) : 0u;
}
