// A stage's effect data files of kinds 1 to 3 (file A: variants, models, object
// lists and node trees; file B: flag objects; file C: area entries). Every
// reference a file holds is an offset from its start until the file is
// relocated in place, once; kind 1 also hands its embedded chunks (models,
// motions, textures) to the run-once registry. A file is outside data: every
// offset, count and tree is checked against the file before anything is
// written, and a file that fails is refused whole (logged) with nothing changed.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"

// Offsets of the header (all kinds) and of the kind-1 records the stage reads.
namespace qvr1::stage {
inline constexpr uint32_t kDataCount = 4;         // header: kind 1 variant count, kinds 2/3 record count
inline constexpr uint32_t kDataModelCount = 8;    // header, kind 1: file-level models (kinds 2/3: record table)
inline constexpr uint32_t kDataList32Count = 12;  // header, kind 1
inline constexpr uint32_t kDataList48Count = 16;
inline constexpr uint32_t kDataTexture = 28;
inline constexpr uint32_t kDataVariants = 32;
inline constexpr uint32_t kDataModels = 36;
inline constexpr uint32_t kDataList32 = 40;
inline constexpr uint32_t kDataList48 = 44;
inline constexpr uint32_t kDataHeaderSize = 52;

// The variant record of file A.
inline constexpr uint32_t kVariantListCounts = 128;  // lists A, B, animated, C
inline constexpr uint32_t kVariantModelCount = 144;
inline constexpr uint32_t kVariantObjectCounts = 148;  // four counts, then the texture and the tables
inline constexpr uint32_t kVariantTexture = 164;
inline constexpr uint32_t kVariantModels = 168;
inline constexpr uint32_t kVariantObjectLists = 172;
inline constexpr uint32_t kVariantCellTree = 188;
inline constexpr uint32_t kVariantAreas = 200;
inline constexpr uint32_t kVariantRecordSize = 212;

// The model record of file A.
inline constexpr uint32_t kModelInstanceMotionCount = 0;
inline constexpr uint32_t kModelBindingMotionCount = 4;
inline constexpr uint32_t kModelData = 8;
inline constexpr uint32_t kModelInstanceMotions = 12;
inline constexpr uint32_t kModelBindingMotions = 16;
inline constexpr uint32_t kModelRecordSize = 20;

// The object entries: the model data word, then the node state table and the slot the link writes.
inline constexpr uint32_t kEntry32Model = 16;
inline constexpr uint32_t kEntry48Model = 28;

// The node record (cells of the cell tree, collision areas).
inline constexpr uint32_t kNodeTable1Count = 44;
inline constexpr uint32_t kNodeTable2Count = 48;
inline constexpr uint32_t kNodeChild = 56;
inline constexpr uint32_t kNodeSibling = 60;
inline constexpr uint32_t kNodeTable1 = 72;
inline constexpr uint32_t kNodeTable2 = 76;
inline constexpr uint32_t kNodeRecordSize = 80;
}  // namespace qvr1::stage

// The words of an object entry from its model data word on (at kEntry32Model or kEntry48Model).
struct StageEntryModelLink {
  rex::be<uint32_t> model;   // +0 the model data, in file A
  rex::be<uint32_t> states;  // +4 the node state table of the model slot the link finds
  rex::be<uint32_t> slot;    // +8 that StageModelSlot
};
REX_CHECK_SIZE(StageEntryModelLink, 12);

// An area entry of file C (kind 2): the items that name the flag records the area reads.
struct StageAreaEntry {
  uint8_t unused_0[4];
  rex::be<int32_t> item_count;  // +4
  rex::be<uint32_t> items;      // +8 StageAreaItem[item_count]
};
REX_CHECK_SIZE(StageAreaEntry, 12);

struct StageAreaItem {
  rex::be<int32_t> object;  // +0 the flag object of file B; 0 the triggers, 1 the effect index
  rex::be<int32_t> record;  // +4 the flag record of that object
  uint8_t unused_8[8];
};
REX_CHECK_SIZE(StageAreaItem, 16);

// A flag object of file B (kind 3): its flag records.
struct StageFlagObject {
  uint8_t unused_0[8];
  rex::be<int32_t> record_count;  // +8
  rex::be<uint32_t> records;      // +12 StageFlagRecord pointers
};
REX_CHECK_SIZE(StageFlagObject, 16);

struct StageFlagRecord {
  rex::be<uint32_t> flags;  // +0 tested against the walks' masks; bit 0: active
  rex::be<int32_t> value;   // +4 a trigger number from 1, or an effect index plus 1
};
REX_CHECK_SIZE(StageFlagRecord, 8);

enum class EffectDataOutcome {
  kRelocated,
  kAlreadyPrepared,  // this run relocated it before
  kRefused,          // logged; the file is unchanged
};

// Relocates once the file of `size` bytes at `file`, the byte count its loader handle holds.
EffectDataOutcome EffectDataPrepare(uint32_t file, uint32_t size);
