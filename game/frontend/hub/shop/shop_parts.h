// Steps sub-screen E's states share: its task's counter, task creation and
// parking, the data pack and parameter of a sprite set, image anchors, the
// re-imaging of an element and its driver, and the special row's icon and
// price.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "rex/base/byte_order.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

template <typename Work>
Work& ScreenEWork(uint32_t task) {
  return *rex::GuestPtr<Work>(task + kSpriteTaskWorkOffset);
}
// The counter in the third word of E's task.
inline rex::be<int32_t>& ScreenECounter(uint32_t task) { return ScreenEWork<rex::be<int32_t>[3]>(task)[2]; }

// A task of E's group and class.
uint32_t ScreenETaskCreate(uint32_t update, uint32_t priority, const char* name);
template <auto State>
uint32_t ScreenETaskCreateIn(uint32_t priority, const char* name) {
  return ScreenETaskCreate(rex::GuestAddressOfFunction<State>(), priority, name);
}
// Stores StubNoOp as the task's update (nothing for no task).
void ScreenEPark(uint32_t task);
// Stores `state` as the task's update (nothing for no task).
void ScreenEWake(uint32_t task, uint32_t state);
// A sprite set's data pack (0 for a set outside E's buffers) and its parameter 0x20000 + set x 4096.
uint32_t ScreenEPackOf(int32_t set);
uint32_t ScreenEElementParam(int32_t set);
// The position in the first frame key of image `image` of set `set`; (0, 0, 0, 1) when the sheet lacks it.
Vec4 ScreenEAnchor(int32_t set, int32_t image);
// The element a driver drives.
uint32_t ScreenEElementOf(uint32_t driver);
// Shows image `image` of `set` on the driver's element, the driver reset from
// it in `mode`; an image missing from its sheet keeps the element as it is (logged).
void ScreenEReimage(uint32_t driver, int32_t set, int32_t image, int32_t mode);
// The driver's mode and the image it switches to.
void ScreenEQueue(uint32_t driver, int32_t mode, int16_t set, uint16_t image);
// `v` with z = 0.
Vec4 ScreenEFlat(const Vec4& v);
// Places the driver's element at `at` with z = 0.
void ScreenEPlace(uint32_t driver, const Vec4& at);
// The special row's category icon (highlighted or not) for the offered skill;
// the row's own image for no skill or a category past the icon table (logged).
int32_t ScreenESpecialIcon(bool highlighted);
// The special row's price: the skill's own price word, or for a price word
// of 0 the price of the skill's colour class (bits 4 and 5 of its card bits);
// 0 for no skill.
int32_t ScreenESpecialPrice(int32_t skill);
// Both tasks of a driven element (the driver and the element it drives) at
// rest, or working (the driver animating, the element drawing); nothing for no driver.
void ScreenEPairPark(uint32_t driver);
void ScreenEPairWake(uint32_t driver);
// The caption fades line `line` in.
void ScreenECaptionShow(int16_t line);
// The tint's red, green and blue (its alpha kept).
void ScreenETintLevel(float level);
// Row 4 shows `icon`, placed by images 16 and 3 of set 2, in a loop.
void ScreenESpecialRowShow(uint32_t driver, int32_t icon, const Vec4& base);
