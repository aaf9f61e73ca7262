// The event scene's 3D pass: once per frame in which event objects were queued,
// every drawable model view of both contexts becomes one view parameter block,
// and the blocks are rendered together under the views' light set, matrix,
// render floats and draw parameter; the normal view is restored afterwards.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

// At most this many views are drawn in one pass; the others are left out (logged).
inline constexpr int32_t kEventPassBlocks = 32;

// The render-state values the 3D view pass and the model drawing read: two
// floats and a word.
struct RenderStateParams {
  rex::be<float> a;  // +0
  rex::be<float> b;  // +4
  uint8_t unused_8[36];
  rex::be<uint32_t> word;  // +44
};
REX_CHECK_OFFSET(RenderStateParams, word, 44);
REX_CHECK_SIZE(RenderStateParams, 48);
REX_DECLARE_GLOBAL(RenderStateParams, gRenderStateParams);
// The draw parameter the model drawing reads [DrawSetParamFloat].
REX_DECLARE_GLOBAL(rex::be<float>, gDrawParamFloat);

// 1 when the view's model data is loaded: kind 0 needs the track-state table,
// kind 1 also the instance; other kinds never are.
int32_t EventModelViewReady(uint32_t views, uint32_t entry);
// Once per binding, for a kind-1 view not in state 1: a model whose name starts
// with 'X' but not with the image's four-character prefix is shown (state 2).
void EventModelViewCheckName(uint32_t views, uint32_t entry);
// Once per binding, for a view still in state 0: toggles the materials of every alternative.
void EventModelViewPrepare(uint32_t views, uint32_t entry);
void EventModelViewsDraw(uint32_t views);
