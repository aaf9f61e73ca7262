// The focus stage kind: scenery that follows the fighters. Its spawn hook
// makes four records of the current variant's first four model slots instead
// of the scenery lists: the focus point (the fighters' ground midpoint,
// followed smoothly or at once on a snap request) with slot 0 drawn there,
// slot 2 there with scrolling texture offsets, slot 3 there animated, and
// slot 1 tiled 9 x 9 around the midpoint snapped to whole grid steps.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

struct FocusFollowerWork {
  Vec4 unused_0;
  rex::be<uint32_t> focus;   // +16 the focus point record's work area
  rex::be<uint32_t> scroll;  // +20 its scroll entry (the scrolling object only)
  rex::be<float> u;          // +24
  rex::be<float> v;          // +28
};
REX_CHECK_SIZE(FocusFollowerWork, 32);

struct TileFloorWork {
  rex::be<uint32_t> scroll;  // +0 scroll entry 0
  rex::be<float> u;          // +4
  rex::be<float> v;          // +8
};
REX_CHECK_SIZE(TileFloorWork, 12);

void StageSpawnHookFocus();
void FocusPointUpdate(uint32_t task);
void FocusPointDraw(uint32_t task);
void FocusScrollUpdate(uint32_t task);
void FocusScrollDraw(uint32_t task);
void FocusAnimUpdate(uint32_t task);
void FocusAnimDraw(uint32_t task);
void TileFloorUpdate(uint32_t task);
void TileFloorDraw(uint32_t task);
// The origin of the tiled floor for the fighters' midpoint `midpoint`: x and z truncated to whole grid steps.
Vec4 TileFloorOrigin(const Vec4& midpoint);
