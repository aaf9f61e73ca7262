/*
 * Draws the loadout's cost as a column of segments, one per slot in slot order, each as long as
 * its skill's cost. ScreenBGaugePost only queues ScreenBGaugeDraw; the drawing reads the slots,
 * cursor, tint and depth when the draw list calls it.
 */
#include "game/frontend/hub/loadout/loadout_gauge.h"

#include <cmath>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/math/vec4.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/frontend/records/hub_records.h"
#include "game/render/batch/prim_batch.h"
#include "game/render/batch/prim_vertex.h"
#include "game/ui/draw_list/draw_list.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

namespace {

float ScreenBGaugeDepth() { return loadout::kPanelDepth + *ScreenBDepthShift + loadout::kFrameDepthOffset; }

void ScreenBGaugeSegment(float start, float end, bool highlighted, float z) {
  const float* rgb = highlighted ? loadout::kGaugeHighlight : loadout::kGaugeNormal;
  rex::GuestLocal<Vec4> colour;
  *colour = Vec4{rgb[0], rgb[1], rgb[2], loadout::kGaugeAlpha};
  // The second tint is the slots' own, so the gauge dims and fades with them.
  Vec4MulTo(colour.address(), colour.address(), ScreenBTints.address() + sizeof(Vec4));
  PrimBeginKind6(1, loadout::kGaugeDrawFlags, colour.address(), -1, loadout::kGaugeStateB, loadout::kGaugeStateC);
  rex::GuestLocal<Vec4[2]> line;
  for (const float x : {loadout::kGaugeX, loadout::kGaugeX + loadout::kGaugeLineGap}) {
    (*line)[0] = Vec4{x, start, z, 1.0f};
    (*line)[1] = Vec4{x, end, z, 1.0f};
    PrimVertex2(line.address(), line.address() + sizeof(Vec4));
  }
  PrimFlush();
}

}  // namespace

void ScreenBGaugePost(uint32_t /*task*/) {
  DrawListAdd(rex::GuestAddressOfFunction<&ScreenBGaugeDraw>(), 0, 0, ScreenBGaugeDepth());
}

void ScreenBGaugeDraw(uint32_t /*unused_a*/, uint32_t /*unused_b*/) {
  const float z = ScreenBGaugeDepth();
  float p = loadout::kGaugeStart;
  for (int32_t k = 0; k < kLoadoutSlots; ++k) {
    const int32_t s = ScreenBSlotSkill(k);
    const bool cursor = k == *ScreenBSlotCursor;
    int32_t length = 1;
    if (s != kLoadoutEmpty) {
      length = ScreenBSkillCost(*ScreenBSkill(s));
    } else if (!cursor) {
      // The first empty slot ends the gauge, except that under the cursor it is drawn one unit
      // long, highlighted, before the stop.
      return;
    }
    const float start = p;
    p = std::fma(static_cast<float>(length), loadout::kCostUnit, start);
    // The gap shortens only the drawn part: costs 2 and 3 draw 0 to 2 and 2 to 5 units from the
    // start, each less the gap at its end.
    ScreenBGaugeSegment(start, p - loadout::kGaugeGap, cursor, z);
    if (s == kLoadoutEmpty) return;
  }
}

REX_FUNC(ScreenBGaugePost);
REX_FUNC(ScreenBGaugeDraw);
