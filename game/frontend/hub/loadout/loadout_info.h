// Sub-screen B's information panel (the image task of element 20): the
// picture of the skill under the cursor with its owned count, a message or
// hint image of B's panel package, or nothing; and the refresh that makes it
// follow the slot cursor.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"

// The position of the first key of sprite `sprite` of B's set `set`; the origin when the sheet lacks it.
Vec4 ScreenBFirstPosition(int32_t set, int32_t sprite);
// Where the information panel stands (the first key of set 3's sprite 1).
Vec4 ScreenBInfoPanelPlace();

// Shows image `image` of the panel package, centred, with data parameter `data_param`.
void ScreenBInfoShowImage(int32_t image, uint32_t data_param);
// Shows the picture in `package` of skill `skill` with its owned count.
void ScreenBInfoShowSkill(uint32_t package, int32_t skill);
void ScreenBInfoHide();
// The slot under ScreenBSlotCursor: its skill's picture (ScreenBShownSkill is
// that skill), or one of three hints at random for an empty slot; with
// `slots_too` the slot panel is rebuilt as well.
void ScreenBInfoRefresh(bool slots_too);
