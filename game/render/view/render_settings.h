// The frame render settings as the draw code reads them: the display size,
// the extents derived from it and the active frame size.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

REX_DECLARE_GLOBAL(rex::be<float>, gFrameDisplayWidth);
REX_DECLARE_GLOBAL(rex::be<float>, gFrameDisplayHeight);
REX_DECLARE_GLOBAL(rex::be<float>, gFrameExtentX);
REX_DECLARE_GLOBAL(rex::be<float>, gFrameExtentY);
// The active frame size: the far corner of full-screen 2D rectangles [gScreenWidth, gScreenHeight].
REX_DECLARE_GLOBAL(rex::be<float>, gFrameWidth);
REX_DECLARE_GLOBAL(rex::be<float>, gFrameHeight);
// The active frame size as integers.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gScreenWidthCurrent);
REX_DECLARE_GLOBAL(rex::be<int32_t>, gScreenHeightCurrent);
// The depth value at the near plane of the frame settings [depthMax].
REX_DECLARE_GLOBAL(rex::be<float>, gFrameNearDepth);

// Applies a render settings record (0: the default settings): the display size
// of +4/+6, the extents (half of it), and the active size (+8/+10 when byte +3
// is set, else the display size).
void RenderSettingsApply(uint32_t record, uint32_t b);
