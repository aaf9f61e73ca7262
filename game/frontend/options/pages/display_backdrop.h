// What the display page's two views share: the full-width backdrop (element
// 2), the cross-fade with the module background (elements 0 and 1), the
// render core's 2D centring switched off while a view runs, and the way back.
#pragma once

#include <cstdint>
#include <span>

// Whether the picture's width to height is the reference ratio.
int32_t BigMenuScreenRatioMatches();
// The centring offset of the layout area inside the render width.
float DisplayCentringOffset();
// Element 2 made with the backdrop image, invisible, stretched to the render
// width and cropped at the sides when the picture ratio is not the reference.
void DisplayBackdropCreate();
// A frame of the view's fade-in over its elements: true on its last frame,
// once the elements are fully shown and the module background removed.
bool DisplayFadeIn(uint32_t task, std::span<const int32_t> elements);
// A frame of the view's fade-out: on its last frame the elements are removed,
// the module background shown, the page cursor put on `item` and the cursor
// picture played with `animation`, and the task goes back to the page.
void DisplayFadeOut(uint32_t task, std::span<const int32_t> elements, int32_t item, int32_t animation);
// The module background made again (invisible), the cursor picture spawned,
// the centring on again, and the back sound.
void DisplayViewLeave();
