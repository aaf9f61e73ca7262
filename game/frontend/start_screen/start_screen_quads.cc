/*
 * Draws the start screen's two full-screen quads from tasks. Both go through one helper that opens
 * a batch, adds a single quad and flushes it at once. Each task keeps its progress in the counter
 * word of its own record, so the two share no state.
 */
#include "game/frontend/start_screen/start_screen_quads.h"

#include "game/core/math/math_types.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/start_screen/constants.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/render/state/draw_state.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

namespace ss = start_screen;

rex::be<int32_t>& SceneAQuadCounter(uint32_t task) {
  return *rex::GuestPtr<rex::be<int32_t>>(task + kSceneAQuadCounterWord);
}

// One quad over the whole screen in `colour` with the batch's flags and state.
void SceneAFullScreenQuad(const Vec4& colour, uint32_t flags, uint64_t state) {
  rex::GuestLocal<Vec4> tint, near_corner, far_corner;
  *tint = colour;
  *near_corner = Vec4{0.0f, 0.0f, ss::kQuadDepth, 1.0f};
  *far_corner = Vec4{rex::Load<float>(ss::kScreenExtentX), rex::Load<float>(ss::kScreenExtentY), ss::kQuadDepth, 1.0f};
  PrimBeginKind4(flags, tint.address(), -1, state, 0);
  PrimVertex2(near_corner.address(), far_corner.address());
  PrimFlush();
}

}  // namespace

float SceneAFadeAlpha(int32_t n) {
  // At 45 the alpha is 0 and at 1 it is 44 steps; on the way out -1 gives 44 steps and -45 gives 0
  // again.
  if (n > 0) return static_cast<float>(ss::kFadeFrames - n) * ss::kFadeStep;
  if (n == 0) return ss::kFadeFull;
  return static_cast<float>(n + ss::kFadeFrames) * ss::kFadeStep;
}

void SceneABlackoutTask(uint32_t task) {
  SceneAFullScreenQuad(Vec4{0.0f, 0.0f, 0.0f, 1.0f}, ss::kBlackoutFlags, 0);
  rex::be<int32_t>& counter = SceneAQuadCounter(task);
  // The quad is drawn before the step, so a counter of N gives N frames.
  counter = counter - 1;
  if (counter == 0) TaskKill(task);
}

void SceneAFadeQuadTask(uint32_t task) {
  rex::be<int32_t>& counter = SceneAQuadCounter(task);
  const int32_t n = counter;
  const float alpha = SceneAFadeAlpha(n);
  // The alpha comes from the counter before this step. 1 steps to 0 and -44 to -45, where neither
  // test passes and the counter rests.
  if (n > 0) counter = n - 1;
  if (n < 0 && n > -ss::kFadeFrames) counter = n - 1;
  // The mode word is swapped for this quad alone and put back after the flush.
  const uint32_t saved = DrawSwapModeWord(0, ss::kFadeModeWord);
  SceneAFullScreenQuad(Vec4{ss::kFadeGrey, ss::kFadeGrey, ss::kFadeGrey, alpha}, ss::kFadeFlags, ss::kFadeRenderState);
  DrawSwapModeWord(0, saved);
}

REX_FUNC(SceneABlackoutTask);
REX_FUNC(SceneAFadeQuadTask);
