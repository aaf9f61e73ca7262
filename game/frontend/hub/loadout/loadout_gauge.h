// Sub-screen B's capacity gauge: beside the slot panel, one segment of two
// parallel lines per filled slot, as long as the skill's cost; the slot under
// the cursor is highlighted, and an empty slot under the cursor shows as one
// unit (where the next skill would go). The holder task posts the gauge to
// the draw list every frame; the list draws it with the others by depth.
#pragma once

#include <cstdint>

// Task state of the gauge holder: posts ScreenBGaugeDraw at the panel's frame depth.
void ScreenBGaugePost(uint32_t task);
// The draw-list callback; its two words are not read.
void ScreenBGaugeDraw(uint32_t unused_a, uint32_t unused_b);
