#include "game/ui/transition/transition_drawings.h"

#include "game/core/math/math_types.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "game/render/view/render_settings.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(TransitionDrawTableType, gTransitionDrawTable);

namespace {

constexpr uint32_t kFadeModeWord = 0x30000;
constexpr uint32_t kFadeDrawFlags = 0x900;
constexpr uint64_t kFadeStateB = 0x44;
constexpr int32_t kNoTextureIndex = -1;

void DrawFade(float level, float progress) {
  const uint32_t old = DrawSwapModeWord(0, kFadeModeWord);
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{level, level, level, progress};
  PrimBeginKind4(kFadeDrawFlags, colour.address(), kNoTextureIndex, kFadeStateB, 0);
  rex::GuestLocal<Vec4> top_left;
  rex::GuestLocal<Vec4> bottom_right;
  *top_left = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  *bottom_right = Vec4{*gFrameWidth, *gFrameHeight, 0.0f, 1.0f};
  PrimVertex2(top_left.address(), bottom_right.address());
  PrimFlush();
  DrawSwapModeWord(0, old);
}

}  // namespace

uint32_t TransitionDrawTable() {
  const uint32_t black = rex::GuestAddressOfFunction<&TransitionDrawFadeBlack>();
  const uint32_t white = rex::GuestAddressOfFunction<&TransitionDrawFadeWhite>();
  const rex::OperationSlots slots = {{1, black}, {2, black},  {3, black}, {4, black},  {5, black}, {6, black},
                                     {7, black}, {8, black},  {9, white}, {10, black}, {12, white}};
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
