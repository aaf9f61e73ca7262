// The points of a series of screen M: a static record that page A clears when
// it starts a series, page D and the battle fill and pages B and C count into
// the total. It outlives every scene switch, so the points the battle adds
// between page D and pages B and C are still there when those pages read them.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kScreenMPositions = 11;

struct ScreenMScore {
  rex::be<int32_t> pending;                             // +0 points not yet in the total
  rex::be<int32_t> total;                               // +4 held at 999,999 or below by the tallies
  rex::be<int32_t> position_points[kScreenMPositions];  // +8 points earned at series position 0 to 10
};
REX_CHECK_OFFSET(ScreenMScore, total, 4);
REX_CHECK_OFFSET(ScreenMScore, position_points, 8);
REX_CHECK_SIZE(ScreenMScore, 52);

REX_DECLARE_GLOBAL(ScreenMScore, gScreenMScore);

// Clears the record and hands its address to the battle (gScreenMPoints) and
// to page A's block (+28); no reset clears gScreenMPoints afterwards. Pages A
// and D call it when a series starts.
void ScreenMScoreBegin();
