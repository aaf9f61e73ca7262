// The page viewer's two drawing task kinds: the page number (one image of set
// 1's texture package, centred on its place) and a page (image 0 of a page
// file, faded in or out while a turn cross-fades). Both queue a positioned
// draw record on the draw list; an image whose record lies outside its file,
// or an empty slot, draws nothing.
#pragma once

#include <cstdint>

#include "game/frontend/hub/pages/screen_c_records.h"

void ScreenCPageNumberDraw(uint32_t task);
// A page task ends itself in the frame its fade-in completes: the permanent
// page task shows the page from then on.
void ScreenCPageDraw(uint32_t task);
// Creates a page task drawing the page file at `package` as ScreenCPage in
// `role`; the task, or 0.
uint32_t ScreenCPageTaskCreate(ScreenCPageRole role, uint32_t package);
