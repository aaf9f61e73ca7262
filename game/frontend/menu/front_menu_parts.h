// What the front-end menu's state files share: the side panels, the cursor
// and cell helpers and the set records (front_menu_shared.h holds what the
// effect module and the companion screens use as well).
#pragma once

#include <cstdint>

#include "game/battle/state/battle_work.h"
#include "game/frontend/records/front_menu_block.h"

inline constexpr uint8_t kFrontMenuStatusLocked = 0;
inline constexpr uint8_t kFrontMenuStatusRandom = 1;
inline constexpr uint8_t kFrontMenuStatusAvailable = 2;

// Side panels on the current group; a side of 0 takes the left column, any other the right.
void FrontMenuPanelsDefault(int32_t side);
void FrontMenuPanelsDefaultStill(int32_t side);
void FrontMenuPanelsSaved(int32_t side);
void FrontMenuPanelsSavedStill(int32_t side);
void FrontMenuPanelUnavailable(int32_t side);
void FrontMenuStatusPanelStill(int32_t side);
void FrontMenuStatusPanels(int32_t side, uint8_t old_status, uint8_t new_status, bool saved);

// The cursor and the cells.
void FrontMenuCursorMove(uint32_t task, uint16_t repeat);
void FrontMenuCursorPlace(uint32_t task, int32_t direction);
void FrontMenuCursorSlideStart(uint32_t task, int32_t from, int32_t slot);
void FrontMenuCellMark(int32_t position, int32_t on);
void FrontMenuCellState(int32_t position, uint32_t state);
// The movement table: the new position for a direction in the repeat word, and 0 (none), 1 (jump)
// or 2 (adjacent move); `prev_position` is read and updated as the random cell needs.
int32_t FrontMenuCellStep(uint8_t& position, uint8_t& prev_position, uint16_t repeat);

// Sets: the length of an item's saved set in player record `record`, and the fill of the side's set record.
int32_t FrontMenuSavedSetCount(int32_t record, int32_t item);
void FrontMenuSetRecordFill(int32_t slot, int32_t side, int32_t item, uint8_t source);
// The same fill into `record`: the saved set of player record `record_index`, or the item's default set.
void FrontMenuSetRecordWrite(SkillSelection& record, int32_t record_index, int32_t item, uint8_t source);
