// The steering game's strip from the start point to the goal, drawn at a
// fixed height in the colour of the inside flag, its alpha following a
// triangle wave of 120 frames.
#include <cstddef>
#include <cstdint>

#include "game/core/math/guest_float.h"
#include "game/core/math/vec4.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/scene/battle_scene/module_clock.h"
#include "game/scene/battle_scene/slots/scene_slots.h"
#include "game/scene/battle_scene/steer/scene_steer.h"
#include "game/scene/battle_scene/steer/steer_constants.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// Must stay the inverse of kSteerStripRate, so that p covers the range from 0 to 1 in each half
// wave.
constexpr int32_t kWaveHalfPeriod = 60;
constexpr uint32_t kStripTexture = 1;
constexpr uint32_t kStripDrawFlags = 0x900;
constexpr uint64_t kStripState = 0x48;

// One corner: `from` plus or minus the side, at the strip's height.
void Corner(uint32_t from, bool plus_side, uint32_t extra) {
  rex::GuestLocal<Vec4> corner;
  VecCopy(corner.address(), from);
  if (plus_side) {
    VecAdd(corner.address(), SceneSteerField(offsetof(SceneSteer, side)));
  } else {
    VecSub(corner.address(), SceneSteerField(offsetof(SceneSteer, side)));
  }
  // At the start point this moves the strip's end 30 units back, away from the goal.
  if (extra != 0u) VecAdd(corner.address(), extra);
  // Comes last, since the additions before it bring in heights of their own.
  corner->y = kSteerStripHeight;
  PrimVertex(corner.address());
}

}  // namespace

void SceneSteerPathDraw(uint32_t task) {
  const SceneSteer& steer = *gSceneSteer;
  TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
  const auto n = static_cast<int32_t>(static_cast<uint32_t>(record.work[0]));
  rex::GuestLocal<Vec4> colour;
  *colour = kSteerPathColours[steer.inside != 0 ? 1 : 0];
  // Triangle wave: q counts half waves, r is the frame within one, and odd halves run backwards.
  // At n = 75, q = 1, r = 15 and p = 0.25, which is turned into 0.75.
  const int32_t q = n / kWaveHalfPeriod;
  const int32_t r = n - kWaveHalfPeriod * q;
  const int32_t parity = q - 2 * (q / 2);
  float p = static_cast<float>(r) * kSteerStripRate;
  if (parity != 0) p = 1.0f - p;
  // Lifts the wave into the range 0.5 to 1, so that the strip does not fade out: p = 0.75 gives
  // 0.25 x 0.5 + 0.75 = 0.875.
  colour->w = qvr1::gf::Fma(1.0f - p, kSteerFraction, p);
  PrimBeginKind7(kStripTexture, kStripDrawFlags, colour.address(), -1, kStripState, 0);
  const uint32_t anchor = SceneSteerField(offsetof(SceneSteer, anchor));
  const uint32_t direction = SceneSteerField(offsetof(SceneSteer, direction));
  const uint32_t goal = SlotPosition(SlotAddress(kSteerGoalSlot));
  Corner(anchor, true, direction);
  Corner(anchor, false, direction);
  Corner(goal, true, 0u);
  Corner(goal, false, 0u);
  PrimFlush();
  // Tested after the drawing: a paused module keeps showing the strip, and only its wave stands
  // still.
  if (BattleScenePaused()) return;
  record.work[0] = static_cast<uint32_t>(qvr1::gf::ToInt32Saturating(static_cast<float>(n) + BattleSceneTimeStep()));
}

REX_FUNC(SceneSteerPathDraw);
