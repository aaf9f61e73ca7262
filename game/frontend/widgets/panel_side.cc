// What the panel reads of the hub's player records, the skill table, its page
// tables and the pad.
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/constants.h"
#include "game/frontend/widgets/panel_parts.h"
#include "rex/memory/guest_access.h"

const SaveRecord* PanelSideRecord(int32_t side) {
  if (side < 0 || side >= kHubSides) return nullptr;
  const uint32_t record = (*HubPlayerRecords)[side];
  return record == 0 ? nullptr : &SaveRecordAt(record);
}

// The null and range tests must come before the array read; any nonzero progress value counts as
// owned.
bool PanelOwns(const SaveRecord* record, int32_t skill) {
  return record != nullptr && skill >= 0 && skill < kPanelSkillIds && record->params_progress[skill] != 0;
}

const SkillRecord* PanelSkill(int32_t skill) {
  // The table's address is read anew on each call, so no pointer is kept across a reload.
  const uint32_t table = *gSkillTable;
  if (table == 0 || skill < 0 || skill >= kPanelSkillIds) return nullptr;
  return rex::GuestPtr<SkillRecord>(table + static_cast<uint32_t>(skill) * sizeof(SkillRecord));
}

int32_t PanelLineCategory(int32_t page, int32_t line) {
  constexpr int32_t kRowBytes = sizeof(widgets::kPanelPageLines[0]);
  if (page < 0 || page >= widgets::kPanelPages || line < 0 || line >= kRowBytes) return -1;
  const uint8_t* lines = widgets::kPanelPageLines[page];
  for (int32_t i = 0; i <= line; ++i) {
    if (lines[i] == widgets::kPanelLineEnd) return -1;
  }
  return lines[line];
}

const PadRecord& PanelPad() { return PadRecordOfPlayer(0); }
