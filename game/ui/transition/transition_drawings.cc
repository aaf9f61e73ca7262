/*
 * Maps a transition type to the guest address of its drawing function and supplies the two plain
 * fades. TransitionDrawingOf checks the range and then reads the table through
 * TransitionDrawTable, which fills it. The caller invokes the returned address with the progress
 * as its one argument; both fades pass it to DrawFade with a level of 0.0 or 1.0.
 */
#include "game/ui/transition/transition_drawings.h"

#include "game/core/math/math_types.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "game/ui/transition/screen_split.h"
#include "game/ui/transition/star_wipe.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(TransitionDrawTableType, gTransitionDrawTable);

namespace {

constexpr uint32_t kFadeModeWord = 0x30000;
constexpr uint32_t kFadeDrawFlags = 0x900;
constexpr uint32_t kFadeStateB = 0x44;

// One untextured rectangle over the whole screen in the fade's colour, the
// progress as its alpha, drawn with the first draw-mode word at 0x30000.
void DrawFade(float level, float progress) {
  // The old word is kept and put back after the flush; restoring it before the flush could let the
  // rectangle be drawn under the wrong mode.
  const uint32_t old = DrawSwapModeWord(0, kFadeModeWord);
  rex::GuestLocal<Vec4> colour;
  rex::GuestLocal<Vec4> corners[2];
  *colour = Vec4{level, level, level, progress};
  *corners[0] = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  *corners[1] = Vec4{*gFrameWidth, *gFrameHeight, 0.0f, 1.0f};
  PrimBeginKind4(kFadeDrawFlags, colour.address(), kNoTextureIndex, kFadeStateB, 0);
  PrimVertex2(corners[0].address(), corners[1].address());
  PrimFlush();
  DrawSwapModeWord(0, old);
}

}  // namespace

uint32_t TransitionDrawTable() {
  const uint32_t black = rex::GuestAddressOfFunction<&TransitionDrawFadeBlack>();
  const uint32_t white = rex::GuestAddressOfFunction<&TransitionDrawFadeWhite>();
  const uint32_t stars = rex::GuestAddressOfFunction<&TransitionDrawB>();
  const uint32_t split = rex::GuestAddressOfFunction<&TransitionDrawC>();
  // Types 0 and 11 have no slot: 0 uses the caller's drawing, and 11 is replaced by a type from 1
  // to 8 before any lookup. Each type from 1 to 8 therefore needs an entry, or a random start
  // could be refused.
  const rex::OperationSlots slots = {{1, stars},  {2, stars},  {3, stars},  {4, stars},  {5, split},  {6, black},
                                     {7, black},  {8, stars},  {9, white},  {10, black}, {12, stars}, {13, stars},
                                     {14, stars}, {15, stars}, {16, stars}, {17, stars}, {18, stars}, {19, stars}};
  return rex::FillOperationTable(gTransitionDrawTable, slots);
}

uint32_t TransitionDrawingOf(int32_t type) {
  // Covers every value outside 1 to 19, so -1, 0 and 20 give 0 without touching the table.
  if (type <= 0 || type >= static_cast<int32_t>(kTransitionTypeCount)) return 0;
  return rex::GuestPtr<TransitionDrawTableType>(TransitionDrawTable())->slots[type];
}

void TransitionDrawFadeBlack(float progress) { DrawFade(0.0f, progress); }
void TransitionDrawFadeWhite(float progress) { DrawFade(1.0f, progress); }

REX_FUNC(TransitionDrawFadeBlack);
REX_FUNC(TransitionDrawFadeWhite);
