// The menu hub's records: its statics in the order they lie in the image, from
// the tint to the entry the menu opens on, the words of sub-screen B and the
// side lists that the panel widget reads, and the block that the sub-screens
// share and that the hub releases when it takes the screen back.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kHubSides = 2;
inline constexpr int32_t kHubSideListEntries = 4;
inline constexpr int32_t kHubTaskSlots = 15;
inline constexpr int32_t kHubPackageCount = 6;
inline constexpr int32_t kHubFileSlots = 27;  // the hub's 17 files, then handles the shop parks
inline constexpr int32_t kHubFileCount = 17;
inline constexpr int32_t kHubSpriteSetCount = 4;
inline constexpr int32_t kSubScreenBufferCount = 2;
inline constexpr int32_t kSubScreenSharedWords = 29;
inline constexpr int32_t kSubScreenFileSlots = 19;

using HubSideList = rex::be<int32_t>[kHubSides][kHubSideListEntries];
using HubTaskTable = rex::be<uint32_t>[kHubTaskSlots];
using HubPackageTable = rex::be<uint32_t>[kHubPackageCount];
using HubFileTable = rex::be<uint32_t>[kHubFileSlots];
using HubSpriteSetTable = rex::be<uint32_t>[kHubSpriteSetCount];
using HubRecordTable = rex::be<uint32_t>[kHubSides];

// (1.0, 1.0, 1.0, 1.0) once the hub's set-up has run.
REX_DECLARE_GLOBAL(Vec4, HubTint);
// 1 while a hub re-created by HubResume may still have to restart its music.
REX_DECLARE_GLOBAL(rex::be<int32_t>, HubMusicRestart);
// [gHubSide] Index (0 or 1) into HubPlayerRecords of the record in use.
REX_DECLARE_GLOBAL(rex::be<int32_t>, HubPlayerIndex);
// Task words by slot: 0 the main task, 6 the cursor's animation task, 8 the
// panel task, 1, 2, 7 and 10 to 14 the animation tasks of the fixed sprites.
REX_DECLARE_GLOBAL(HubTaskTable, HubTasks);
// The data of files 911, 907, 2326, 540, 912 and 1328: entry s < 4 draws sprite
// set s, entry 4 holds the panel images.
REX_DECLARE_GLOBAL(HubPackageTable, HubPackages);
// Loaded-data handles: slots 0 to 16 the hub's files, the rest the shop's.
REX_DECLARE_GLOBAL(HubFileTable, HubData);
// The sprite sheets of files 910, 906, 2325 and 539 as sets 0 to 3.
REX_DECLARE_GLOBAL(HubSpriteSetTable, HubSpriteSets);
// Load requests of the hub's files, 0 once closed.
REX_DECLARE_GLOBAL(HubFileTable, HubRequests);
// [gHubSideRecords] The two 880-byte player records (SaveRecord), 0 while the hub has none.
REX_DECLARE_GLOBAL(HubRecordTable, HubPlayerRecords);
// The entry the cursor starts on when the hub opens.
REX_DECLARE_GLOBAL(rex::be<int32_t>, HubStartEntry);
// The active player record (HubPlayerRecords[HubPlayerIndex]); 0 while the hub has none.
uint32_t HubActiveRecord();

// [gHubSlot] Sub-screen B's slot cursor: 0 to 6, -1 while browsing characters.
REX_DECLARE_GLOBAL(rex::be<int32_t>, ScreenBSlotCursor);
// Four skill ids per side.
REX_DECLARE_GLOBAL(HubSideList, gHubSideList);
// The placement check that dims the skill chooser's icons (kind 3): a guest
// function (slot, skill) answering 0 when the skill may go into the slot and
// 1 to 3 when it may not. 0 until sub-screen B's loadout rules fill it; while it is 0
// nothing is dimmed.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, gPanelPlacementCheck);

// The block the sub-screens share: pool blocks, words, loaded-data handles and
// load requests.
using SubScreenBufferTable = rex::be<uint32_t>[kSubScreenBufferCount];
using SubScreenSharedTable = rex::be<uint32_t>[kSubScreenSharedWords];
using SubScreenFileTable = rex::be<uint32_t>[kSubScreenFileSlots];
REX_DECLARE_GLOBAL(SubScreenBufferTable, SubScreenBuffers);
REX_DECLARE_GLOBAL(SubScreenSharedTable, SubScreenShared);
REX_DECLARE_GLOBAL(SubScreenFileTable, SubScreenData);
REX_DECLARE_GLOBAL(SubScreenFileTable, SubScreenRequests);
