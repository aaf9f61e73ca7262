// What the panel widget's interface, page layout and task states share.
#pragma once

#include <cstdint>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/scene/flow/records/save_record.h"
#include "game/services/input/pads.h"
#include "rex/cpu/guest_call.h"

inline constexpr int32_t kPanelGridColumns = 9;  // entries a row holds
inline constexpr int32_t kPanelSkillIds = 280;   // the panel looks at skill ids 0 to 279
inline constexpr int32_t kPanelCellPage = 4;     // the page of the seven cells (kind-3 skills)
inline constexpr int32_t kPanelRowPage = 5;      // the page of the kind-4 skills' rows

// The seven fixed cells of the cell page in cell order, as grid row and column.
struct PanelCell {
  int32_t row, column;
};
inline constexpr int32_t kPanelCellCount = 7;
inline constexpr PanelCell kPanelCells[kPanelCellCount] = {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 2}, {0, 1}, {1, 1}};
// The cell-page sprite whose frame k holds the placement of cell k; the other one draws empty cells.
inline constexpr int32_t kPanelCellSprite = 35;
inline constexpr int32_t kPanelCellEmptySprite = 36;

// The buttons the panel reads.
inline constexpr uint16_t kPanelButtonBack = PadBtnTop;       // Y
inline constexpr uint16_t kPanelButtonPick = PadBtnBottom;    // A
inline constexpr uint16_t kPanelButtonCard = PadBtnLeftFace;  // X

// The menu sounds it plays.
inline constexpr int32_t kPanelSoundMove = 2;
inline constexpr int32_t kPanelSoundGrid = 3;
inline constexpr int32_t kPanelSoundBack = 5;
inline constexpr int32_t kPanelSoundCellMove = 7;

// The slot's task in gPanelItems (0 when there is none).
uint32_t PanelSlotTask(int32_t slot);
// The item task's sprite task (its +96); 0 for no item task.
uint32_t PanelSpriteTaskOf(uint32_t item);
// Installs an update function on a task; nothing for no task.
void PanelSetUpdate(uint32_t task, uint32_t update);
template <auto State>
void PanelSetState(uint32_t task) {
  PanelSetUpdate(task, rex::GuestAddressOfFunction<State>());
}
// The main task's work; the main task must exist.
PanelMainWork& PanelMain();
// Shows sprite `sprite` of set 0 on a sprite slot: the sprite task's
// descriptor rebuilt on it, the item task's tracks restarted on it in `mode`
// with `queued` as the queued sprite.
void PanelSlotShow(uint32_t item, int32_t sprite, int32_t mode, uint16_t queued);
// Posts a sprite task's descriptor at its position, with the colour at `colour`.
void PanelSpriteDraw(uint32_t task, uint32_t colour);
// Makes a sprite task's data block current.
void PanelSpriteSelect(uint32_t task);
// Sets a colour group's red, green and blue, keeping its alpha.
inline void PanelRgbSet(Vec4& colour, float value) {
  colour.x = value;
  colour.y = value;
  colour.z = value;
}

// The side's player record; null for a side other than 0 and 1 or while the hub has none.
const SaveRecord* PanelSideRecord(int32_t side);
// Whether the record owns the skill: never for a missing record or an id outside 0 to 279.
bool PanelOwns(const SaveRecord* record, int32_t skill);
// The skill's record: null for an id outside 0 to 279 or while no table is loaded.
const SkillRecord* PanelSkill(int32_t skill);
// The category bit of a page's line; -1 for a page outside the table or a line past its lines.
int32_t PanelLineCategory(int32_t page, int32_t line);
// The pad record of player 0.
const PadRecord& PanelPad();
