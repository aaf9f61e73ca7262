// Sub-screen B's slot panel and its two drawing states: for every filled slot
// of the shown character a skill icon, a slot frame and the skill's picture,
// stacked by cost, the slot under the cursor highlighted. The panel's tasks
// live from B's first state on; a refresh rewrites their work areas and states.
// ScreenBElementDraw draws a sprite element with a tint; ScreenBBankDraw draws
// an image of a texture package (and, in mode 1, the stock overlay).
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

// The work area of an image task.
struct ScreenBImageWork {
  rex::be<uint16_t> mode;        // +0 0 hidden, 1 image and stock overlay, other: image only
  rex::be<int16_t> tint;         // +2 index into ScreenBTints, -1 none
  rex::be<uint32_t> flags;       // +4 bit 0: centred on x
  rex::be<uint32_t> package;     // +8 the texture package
  rex::be<uint32_t> data_param;  // +12
  rex::be<uint32_t> image;       // +16
  rex::be<float> x, y, z;        // +20
};
REX_CHECK_OFFSET(ScreenBImageWork, package, 8);
REX_CHECK_OFFSET(ScreenBImageWork, x, 20);
REX_CHECK_SIZE(ScreenBImageWork, 32);

inline constexpr uint16_t kScreenBImageHidden = 0;
inline constexpr uint16_t kScreenBImageWithStock = 1;
inline constexpr uint16_t kScreenBImagePlain = 2;
inline constexpr uint32_t kScreenBImageCentred = 0x1;

ScreenBImageWork& ScreenBImageOf(uint32_t task);
// The element's tint index, kept in the second half-word of its descriptor's first word.
rex::be<int16_t>& ScreenBElementTint(uint32_t element);

// B's SpriteDescInit and SpriteAnimTask over ScreenBSpriteSheets.
void ScreenBSpriteDescInit(uint32_t desc, int32_t set, int32_t image);
void ScreenBSpriteAnimTask(uint32_t task);
// Whether `image` is an image of B's sprite set `set`, whose sheet was
// relocated (a sheet its relocation refused has none); logged once per visit when not.
bool ScreenBSpriteHas(int32_t set, int32_t image);

// Rebuilds the panel of ScreenBCharacter from the selected record.
void ScreenBSlotsRefresh();
void ScreenBElementDraw(uint32_t task);
void ScreenBBankDraw(uint32_t task);
