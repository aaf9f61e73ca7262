// The states the large menu's screens go on to across one another: the top
// menu's return, where a page goes back to, and the first state of each
// top-menu item's page, where the top menu opens it and the display page's
// views go back to. They stand in a project table filled once, the first time
// one is asked for, by frame/big_menu_screen_table.cc, which names every screen, so
// that a screen names the one it goes on to by its place in the table.
#pragma once

#include <cstdint>

#include "game/frontend/options/shared/constants.h"
#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_globals.h"

// Slot 0 the top menu's return, slot 1 + n the page of item n (none for the leave item).
inline constexpr uint32_t kBigMenuTopReturnSlot = 0;
inline constexpr uint32_t kBigMenuFirstPageSlot = 1;
using BigMenuScreenTable = rex::OperationTable<kBigMenuFirstPageSlot + options::kTopItems>;
REX_DECLARE_GLOBAL(BigMenuScreenTable, gBigMenuScreens);

// Fills the table the first time; returns its address.
uint32_t BigMenuScreensFill();
// The top menu's return.
uint32_t BigMenuTopReturn();
// The first state of the page of top-menu item `item`; 0 for the leave item and past the items.
uint32_t BigMenuPageEntry(int32_t item);
