// The panels battle mode 4 adds to each HUD side: six rows of statistics
// with their trend arrows, and the command display, which shows the icons of
// the chosen command and lights a mark once the fighter's recent inputs
// complete it, or shows the recent inputs themselves.
#pragma once

#include <cstdint>

void HudDrawStatsPanel(int32_t side);
void HudDrawCommandInputs(int32_t side);
// Draws image 66 of the HUD sheet at its own size at the pen at `pen`.
void HudDrawCommandMark(uint32_t pen);
// The panel index of an input's icon; -1 for an input outside the table.
int32_t HudInputIconIndex(int32_t kind, int32_t code);
// Emits one arrow cell for a trend into the open batch, at the position at `position`.
void HudDrawSignedIcon(uint32_t position, int16_t value);
