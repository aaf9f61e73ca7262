// The run-time records the stage and effect system builds from a stage's data
// (the variant table, model slots and their animation blocks), the fog preset,
// and the typed views of the stage table's row and cell of a stage.
#pragma once

#include <cstdint>

#include "game/scene/battle_scene/stage/stage_records.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/records/effect_data.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"

// A fog setting: as the image's presets hold it and as a variant keeps it.
struct FogPreset {
  rex::be<uint32_t> colour;  // +0 packed colour word
  rex::be<float> aux_a;      // +4
  rex::be<float> aux_b;      // +8
  rex::be<float> start;      // +12
  rex::be<float> end;        // +16
};
REX_CHECK_OFFSET(FogPreset, start, 12);
REX_CHECK_SIZE(FogPreset, 20);

// One entry of a stage's variant table (EffectWork's entries).
struct StageVariant {
  rex::be<int32_t> number;      // +0 the entry's index
  rex::be<uint32_t> record;     // +4 the variant record of data file A
  rex::be<int32_t> slot_count;  // +8
  rex::be<uint32_t> slots;      // +12 StageModelSlot array
  FogPreset fog;                // +16 the fog the frame begin applies
};
REX_CHECK_OFFSET(StageVariant, record, 4);
REX_CHECK_OFFSET(StageVariant, slots, kEffectWorkEntryRecord);
REX_CHECK_OFFSET(StageVariant, fog, 16);
REX_CHECK_SIZE(StageVariant, kEffectWorkEntrySize);

struct StageModelSlot {
  rex::be<uint32_t> model;         // +0 the model record of data file A
  rex::be<uint32_t> states;        // +4 node state table of the model, 0 = none
  rex::be<uint32_t> model_anim;    // +8 StageModelAnim with a model instance, 0 = none
  rex::be<uint32_t> binding_anim;  // +12 StageModelAnim with a motion binding, 0 = none
};
REX_CHECK_OFFSET(StageModelSlot, states, kEffectRecordResource);
REX_CHECK_SIZE(StageModelSlot, 16);

struct StageModelAnim {
  rex::be<uint32_t> object;       // +0 the model instance or the motion binding
  rex::be<float> time;            // +4
  rex::be<int32_t> motion_slot;   // +8
  rex::be<int32_t> frame_count;   // +12 of motion 0
  rex::be<int32_t> motion_entry;  // +16
  rex::be<float> speed;           // +20
  rex::be<int32_t> running;       // +24 1
  rex::be<float> blend;           // +28 model block only
};
REX_CHECK_OFFSET(StageModelAnim, speed, 20);
REX_CHECK_OFFSET(StageModelAnim, blend, 28);
REX_CHECK_SIZE(StageModelAnim, 32);

// An entry of a stage cell's speed table: the animated object and its motion speed.
struct StageSpeedEntry {
  rex::be<int32_t> object;
  rex::be<float> speed;
};
REX_CHECK_SIZE(StageSpeedEntry, 8);

// A stage's entry of the image's depth parameters (kStagePrimParams).
struct StagePrimParams {
  rex::be<float> depth_param_a;
  rex::be<float> depth_param_b;
};
REX_CHECK_SIZE(StagePrimParams, 8);

// A stage's entry of the image's vector table (kStageVectorTable): by variant, the
// number of points and their Vec4 table.
struct StageVectorEntry {
  rex::be<int32_t> counts[kStageVariants];
  rex::be<uint32_t> points[kStageVariants];
};
REX_CHECK_SIZE(StageVectorEntry, 16);

// The fields of a node state table the stage code reads.
struct NodeStateHeader {
  rex::be<uint32_t> model;      // +0 the ModelFile
  rex::be<int32_t> node_count;  // +4 then one 8-byte entry per node, word 0 the mesh index
};
REX_CHECK_SIZE(NodeStateHeader, 8);
inline constexpr uint32_t kNodeStateEntrySize = 8;
// The mesh index word of node `node`'s entry of the node state table at `table`.
inline uint32_t NodeStateMeshIndexAt(uint32_t table, uint32_t node) {
  return table + sizeof(NodeStateHeader) + kNodeStateEntrySize * node;
}

inline bool StageNumberValid(int32_t stage) { return stage >= 0 && stage < kStageCount; }
inline StageInfo& StageRow(int32_t stage) { return (*gStageInfo)[stage]; }
// The cell of a stage row for a variant; the variant number is taken modulo the two cells.
inline StageVariantCell& StageCell(int32_t stage, uint32_t variant) {
  return StageRow(stage).variants[variant % kStageVariants];
}
// The current variant's entry of the installed stage, null before a stage is installed.
inline StageVariant* CurrentStageVariant() {
  const EffectWork& work = *gEffectWork;
  if (work.installed.entries == 0 || work.installed.files[0] == 0) return nullptr;
  const auto variants = rex::Load<int32_t>(work.installed.files[0] + qvr1::stage::kDataCount);
  if (variants <= 0 || work.current_index >= static_cast<uint32_t>(variants)) return nullptr;
  return rex::GuestPtr<StageVariant>(work.installed.entries + work.current_index * kEffectWorkEntrySize);
}
