// The command list page's drawing: the rows of the subject's commands in a
// clipped area with the selected row's highlight, the scroll bar, the name
// plate and portrait taken from the HUD, the header and the counter.
#pragma once

#include <cstdint>

void BattleMenuDrawCommandTask(uint32_t task);
void BattleMenuDrawRowBackgrounds();
void BattleMenuDrawCommandRows();
void BattleMenuDrawScrollBar();
