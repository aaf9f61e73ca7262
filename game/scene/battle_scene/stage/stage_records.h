// The stage table and the scene records (the stage lighting) of the game
// image, read where the image holds them: the stage table at 0x822F2420 (19
// rows), the scene records at 0x822F1460 (80 bytes each, up to the fog presets
// at 0x822F1AA0). The battle-scene module and the stage and effect system
// read them; nothing writes them.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kStageCount = 19;
// Where the image holds the stage table (gStageInfo) and the scene records (gStageLightRecords).
inline constexpr uint32_t kStageTableAddress = 0x822F2420;
inline constexpr uint32_t kStageLightRecordsAddress = 0x822F1460;
inline constexpr int32_t kStageVariants = 2;
// The scene records that fit before the fog presets of the image.
inline constexpr int32_t kStageLightRecordCount = 20;

// The lighting of one stage and stage variant.
struct StageLightRecord {
  Vec4 scene_light;       // +0 the module's render light vector
  Vec4 direction;         // +16 light direction (silhouettes, light A)
  Vec4 colour;            // +32 colour of the module's lights
  Vec4 point_colour;      // +48 colour of the battle's point light
  uint8_t unused_64[16];  // read by the fighters
};
REX_CHECK_OFFSET(StageLightRecord, direction, 16);
REX_CHECK_OFFSET(StageLightRecord, colour, 32);
REX_CHECK_OFFSET(StageLightRecord, point_colour, 48);
REX_CHECK_SIZE(StageLightRecord, 80);

// One variant's cell of a stage row.
struct StageVariantCell {
  rex::be<int32_t> light_record;  // +0 [scene record] index into gStageLightRecords; negative = none
  rex::be<int32_t> fog_preset;    // +4 index into the fog presets
  rex::be<int32_t> layer;         // +8 index of the stage layer's position; negative = no layer
  rex::be<int32_t> mesh_index;    // +12 for the variant's first stage model
  rex::be<int32_t> scroll_count;  // +16
  rex::be<uint32_t> scrolls;      // +20 12-byte scroll entries
  rex::be<uint32_t> speeds;       // +24 8-byte speed entries, one per animated object
};
REX_CHECK_OFFSET(StageVariantCell, fog_preset, 4);
REX_CHECK_OFFSET(StageVariantCell, layer, 8);
REX_CHECK_OFFSET(StageVariantCell, mesh_index, 12);
REX_CHECK_OFFSET(StageVariantCell, scroll_count, 16);
REX_CHECK_OFFSET(StageVariantCell, scrolls, 20);
REX_CHECK_OFFSET(StageVariantCell, speeds, 24);
REX_CHECK_SIZE(StageVariantCell, 28);

struct StageInfo {
  uint8_t unused_0[64];
  rex::be<int32_t> files[4];                  // +64 file ids of data files A to D; D negative = none
  rex::be<int32_t> battle_files[3];           // +80 requested by the battle's stage load only
  rex::be<int32_t> default_variant;           // +92
  StageVariantCell variants[kStageVariants];  // +96
};
REX_CHECK_OFFSET(StageInfo, files, 64);
REX_CHECK_OFFSET(StageInfo, battle_files, 80);
REX_CHECK_OFFSET(StageInfo, default_variant, 92);
REX_CHECK_OFFSET(StageInfo, variants, 96);
REX_CHECK_SIZE(StageInfo, 152);

REX_DECLARE_GLOBAL(StageInfo[kStageCount], gStageInfo);
REX_DECLARE_GLOBAL(StageLightRecord[kStageLightRecordCount], gStageLightRecords);
