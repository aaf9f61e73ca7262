// The resource-set screen's selection: every frame the pads of the players
// the front menu's arrangement names are read; a confirm button (or Start,
// which first selects the alternate entry) hands the screen to the confirm,
// up or down toggles the alternate entry, right and left move the selection
// within the range `level` gives, wrapping at its ends. Every change of the
// variant restarts the picture swap and the model task and plays the move
// sound after silencing the variants' bank.
#pragma once

#include <cstdint>

void FrontSetStateSelect(uint32_t task);
// One frame: the cursor made again on the selected entry, then back to the selection.
void FrontSetStateCursor(uint32_t task);

// The entry of `variant` at half brightness, or at full brightness.
void FrontSetDimEntry(int32_t variant, bool dimmed);
// The animated sprite shows the selected variant's image.
void FrontSetPlayVariantImage();
