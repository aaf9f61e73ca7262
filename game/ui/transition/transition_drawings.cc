#include "game/ui/transition/transition_drawings.h"

#include "game/core/math/math_types.h"
#include "game/model/draw/screen_quads.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/state/draw_state.h"
#include "game/ui/transition/screen_split.h"
#include "game/ui/transition/star_wipe.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(TransitionDrawTableType, gTransitionDrawTable);

namespace {

constexpr uint32_t kFadeModeWord = 0x30000;
constexpr uint32_t kFadeStateB = 0x44;
constexpr float kFadeDepth = 0.0f;

void DrawFade(float level, float progress) {
  const uint32_t old = DrawSwapModeWord(0, kFadeModeWord);
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{level, level, level, progress};
  ScreenFillQuad(0, colour.address(), 0, kFadeStateB, 0, kFadeDepth);
  PrimFlush();
  DrawSwapModeWord(0, old);
}

}  // namespace

uint32_t TransitionDrawTable() {
  const uint32_t black = rex::GuestAddressOfFunction<&TransitionDrawFadeBlack>();
  const uint32_t white = rex::GuestAddressOfFunction<&TransitionDrawFadeWhite>();
  const uint32_t stars = rex::GuestAddressOfFunction<&TransitionDrawB>();
  const uint32_t split = rex::GuestAddressOfFunction<&TransitionDrawC>();
  const rex::OperationSlots slots = {{1, stars},  {2, stars},  {3, stars},  {4, stars},  {5, split},  {6, black},
                                     {7, black},  {8, stars},  {9, white},  {10, black}, {12, stars}, {13, stars},
                                     {14, stars}, {15, stars}, {16, stars}, {17, stars}, {18, stars}, {19, stars}};
  return rex::FillOperationTable(gTransitionDrawTable, slots);
}

uint32_t TransitionDrawingOf(int32_t type) {
  if (type <= 0 || type >= static_cast<int32_t>(kTransitionTypeCount)) return 0;
  return rex::GuestPtr<TransitionDrawTableType>(TransitionDrawTable())->slots[type];
}

void TransitionDrawFadeBlack(float progress) { DrawFade(0.0f, progress); }
void TransitionDrawFadeWhite(float progress) { DrawFade(1.0f, progress); }

REX_FUNC(TransitionDrawFadeBlack);
REX_FUNC(TransitionDrawFadeWhite);
