/*
 * Passes a light set's vectors to the render core and looks up the lighting record of the current
 * stage. The first job works on guest addresses inside the set, so the set must be evaluated
 * beforehand, as the stage's draw task does. The second goes from the stage table to the record
 * table and checks each index before using it.
 */
#include "game/scene/battle_scene/stage/scene_lighting.h"

#include "game/model/light/scene_lights.h"
#include "game/render/state/light_modes.h"
#include "game/scene/battle_scene/stage/stage_records.h"
#include "game/services/effects/effect_tasks.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr int32_t kSlotEnabled = 1;
// Fourth colour of the set, which therefore serves both as ambient light and as the colour of slot
// 3.
constexpr uint32_t kAmbient = 3;

uint32_t DirectionOf(uint32_t set, uint32_t i) { return set + offsetof(SceneLightSet, direction) + sizeof(Vec4) * i; }
uint32_t ColourOf(uint32_t set, uint32_t i) { return set + offsetof(SceneLightSet, colour) + sizeof(Vec4) * i; }

}  // namespace

void SceneApplyCameraSet(uint32_t set) {
  LightBuildSingle(DirectionOf(set, 0), ColourOf(set, 0), ColourOf(set, kAmbient));
  for (uint32_t i = 0; i < kLightSlotCount; ++i) {
    LightSetSlot(static_cast<int32_t>(i), kSlotEnabled, DirectionOf(set, i), ColourOf(set, i));
  }
}

uint32_t SceneGetSelectedRecord() {
  const int32_t stage = gEffectWork->installed.stage;
  // An index too large for a signed value turns negative here and is caught by the range check.
  const auto variant = static_cast<int32_t>(static_cast<uint32_t>(gEffectWork->current_index));
  if (stage < 0 || stage >= kStageCount || variant < 0 || variant >= kStageVariants) {
    rex::log::Get("scene").error("SceneGetSelectedRecord: stage {} variant {} has no row in the stage table", stage,
                                 variant);
    return 0;
  }
  const int32_t record = (*gStageInfo)[stage].variants[variant].light_record;
  // A negative index means the variant has no record, which is normal and not logged.
  if (record < 0) return 0;
  if (record >= kStageLightRecordCount) {
    rex::log::Get("scene").error("SceneGetSelectedRecord: stage {} variant {} names lighting record {} of {}", stage,
                                 variant, record, kStageLightRecordCount);
    return 0;
  }
  return rex::GuestAddressOf(&(*gStageLightRecords)[record]);
}

REX_FUNC(SceneApplyCameraSet);
REX_FUNC(SceneGetSelectedRecord);
