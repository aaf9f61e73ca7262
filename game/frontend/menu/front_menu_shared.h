// What the front-end menu shares with its effect module, screen A and its
// companion screens: installing a task's state (the menu's, the sides' and
// screen L's logged), the side and cell tasks' work areas, the look-ups over
// the menu block, and the drop of a file whose preparation refused it.
#pragma once

#include <cstdint>

#include "game/frontend/records/front_menu_block.h"
#include "rex/base/byte_order.h"

// Installs `state` (a guest function, or kTaskIdle) as the task's update function; no task (0) is skipped.
void FrontMenuInstall(uint32_t task, uint32_t state);
// The side task work area of a task.
FrontMenuSideWork& FrontMenuSideWorkOf(uint32_t task);
// The cell task work area of a task.
FrontMenuCellWork& FrontMenuCellWorkOf(uint32_t task);
// Whether item `item` (0..31) is unlocked; items from 32 on never are.
bool FrontMenuUnlocked(uint32_t item);
// The other side task of `task`.
uint32_t FrontMenuOtherSideTask(uint32_t task);
// The game-state side a side task writes: the other one in variant 4 with arrangement 2.
int32_t FrontMenuStateSide(const FrontMenuSideWork& work);
// A file whose preparation refused it holds offsets, not addresses: it is freed (logged) and the menu goes on
// without it.
void FrontMenuDropUnprepared(rex::be<uint32_t>& data, int32_t file);
