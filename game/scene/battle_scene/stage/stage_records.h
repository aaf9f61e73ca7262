// The stage table and the stage lighting records as the battle-scene module
// reads them; the stage and effect system owns and fills both (its rows are
// constant data of the game).
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kStageCount = 19;
inline constexpr int32_t kStageVariants = 2;
// Two lighting records per stage, one per variant.
inline constexpr int32_t kStageLightRecordCount = kStageCount * kStageVariants;

// The lighting of one stage and stage variant.
struct StageLightRecord {
  Vec4 scene_light;       // +0 the module's render light vector
  Vec4 direction;         // +16 light direction (silhouettes, light A)
  Vec4 colour;            // +32 colour of the module's lights
  Vec4 point_colour;      // +48 colour of the battle's point light
  uint8_t unread_64[16];  // read by the fighters
};
REX_CHECK_OFFSET(StageLightRecord, direction, 16);
REX_CHECK_OFFSET(StageLightRecord, colour, 32);
REX_CHECK_OFFSET(StageLightRecord, point_colour, 48);
REX_CHECK_SIZE(StageLightRecord, 80);

// One variant's cell of a stage row.
struct StageVariantCell {
  rex::be<int32_t> light_record;  // index into gStageLightRecords; negative = none
  uint8_t unread_4[24];
};
REX_CHECK_SIZE(StageVariantCell, 28);

struct StageInfo {
  uint8_t unread_0[96];
  StageVariantCell variants[kStageVariants];  // +96
};
REX_CHECK_OFFSET(StageInfo, variants, 96);
REX_CHECK_SIZE(StageInfo, 152);

REX_DECLARE_GLOBAL(StageInfo[kStageCount], gStageInfo);
REX_DECLARE_GLOBAL(StageLightRecord[kStageLightRecordCount], gStageLightRecords);
