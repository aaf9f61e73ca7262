// The menu hub's records that the widgets read: the two players' records, the
// index of the one in use, the slot under sub-screen B's slot cursor and the
// four listed skills of each side. The hub and its sub-screens fill them.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kHubSides = 2;
inline constexpr int32_t kHubSideListEntries = 4;

using HubSideList = rex::be<int32_t>[kHubSides][kHubSideListEntries];

// [gHubSide] Index (0 or 1) into HubPlayerRecords of the record in use.
REX_DECLARE_GLOBAL(rex::be<int32_t>, HubPlayerIndex);
// [gHubSideRecords] The two 880-byte player records (SaveRecord), 0 while the hub has none.
REX_DECLARE_GLOBAL(rex::be<uint32_t>[kHubSides], HubPlayerRecords);
// [gHubSlot] Sub-screen B's slot cursor: 0 to 6, -1 while browsing characters.
REX_DECLARE_GLOBAL(rex::be<int32_t>, ScreenBSlotCursor);
// Four skill ids per side.
REX_DECLARE_GLOBAL(HubSideList, gHubSideList);
