#include "game/stage/records/effect_data.h"

#include <cstddef>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/render/resources/reloc_file.h"
#include "game/render/work/system_work_address.h"
#include "game/render/work/system_work_lists.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_hits.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/text.h"

namespace {

namespace st = qvr1::stage;

constexpr uint32_t kTagLength = 3;
constexpr uint32_t kKindTableHeaderSize = 12;
constexpr uint32_t kShapeRefSize = 0x18;
constexpr uint32_t kTriangleRefSize = 0x24;
constexpr uint32_t kNodeNextArea = 68;
constexpr uint32_t kNodeLinks[] = {52, st::kNodeChild, st::kNodeSibling, 64, kNodeNextArea};
// The collision records as far as the queries read them.
constexpr uint32_t kShapeSize = 0x10;
constexpr uint32_t kTriangleSize = 0x20;
constexpr uint32_t kVertexBlockHeader = offsetof(StageHitVertexBlock, vertices);
constexpr uint32_t kGateRowSize = 8;

// One walk over a file: every offset word is checked against the file and
// noted once, with the chunks for the run-once registry; nothing is written
// until the whole walk passed. A record that several references share has its
// words relocated once; a node tree or area chain that meets a node twice
// (cyclic or shared) refuses the file, which bounds every walk.
class EffectDataWalk {
 public:
  EffectDataWalk(uint32_t file, uint32_t size) : file_(file), size_(size), role_(size, kFree) {}

  bool ok() const { return ok_; }
  uint32_t base() const { return file_; }

  // An int32 of the file; a negative count counts as none.
  int32_t Count(uint32_t at) {
    if (!Inside(at, 4, "a count")) return 0;
    if (!Claim(at, kCountWord)) return 0;
    const auto value = rex::Load<int32_t>(file_ + at);
    return value < 0 ? 0 : value;
  }

  // Notes the offset word at `at`, whose target must hold `need` bytes inside
  // the file; returns the target's offset. An optional word of 0 stays 0.
  uint32_t Offset(uint32_t at, uint64_t need, bool optional) {
    if (!Inside(at, 4, "an offset word")) return 0;
    const auto target = rex::Load<uint32_t>(file_ + at);
    if (optional && target == 0) return 0;
    if (!Inside(target, need < 1 ? 1 : need, "a target")) return 0;
    if (role_[at] != kOffsetWord) {
      if (!Claim(at, kOffsetWord)) return 0;
      words_.push_back(at);
    }
    return target;
  }

  // A table of `count` entries of `size` bytes that must be present when count > 0.
  uint32_t Table(uint32_t at, int32_t count, uint32_t size) {
    const uint32_t table = Offset(at, uint64_t{static_cast<uint32_t>(count)} * size, true);
    if (ok_ && count > 0 && table == 0) Fail("a table with entries has no offset", at);
    return table;
  }

  void Chunk(uint32_t at) {
    const uint32_t chunk = Offset(at, 4, false);
    if (ok_) chunks_.push_back(chunk);
  }

  void OptionalChunk(uint32_t at) {
    const uint32_t chunk = Offset(at, 4, true);
    if (ok_ && chunk != 0) chunks_.push_back(chunk);
  }

  // Marks a node of one tree or chain walk as met; false (refused) when it was met before.
  bool FirstVisit(std::vector<bool>& met, uint32_t node) {
    if (!ok_) return false;
    if (met.empty()) met.resize(size_, false);
    if (!met[node]) return met[node] = true;
    Fail("a node tree or area chain meets a node twice", node);
    return false;
  }

  // Writes every noted word as an address, then prepares the chunks. A chunk
  // lies inside the file, not at the start of a block of its own: its
  // relocation is bounded by the rest of the file.
  void Apply() const {
    for (const uint32_t at : words_) rex::Store<uint32_t>(file_ + at, file_ + rex::Load<uint32_t>(file_ + at));
    RelocNestedScope inside(file_, size_);
    for (const uint32_t chunk : chunks_) RunOnce(file_ + chunk);
  }

  bool Inside(uint64_t at, uint64_t need, const char* what) {
    if (!ok_) return false;
    if (at + need <= size_) return true;
    Fail(what, static_cast<uint32_t>(at));
    return false;
  }

 private:
  void Fail(const char* what, uint32_t at) {
    if (ok_) {
      rex::log::Get("stage").error("effect data file at 0x{:08X} ({} bytes): {} at offset 0x{:X}; refused", file_,
                                   size_, what, at);
    }
    ok_ = false;
  }

  // What the four bytes from a word's first byte are: a word is read as one
  // thing only, so that no relocation changes a count the walk checked, and
  // no two relocated words overlap.
  enum WordRole : uint8_t { kFree, kOffsetWord, kCountWord, kWordTail };
  bool Claim(uint32_t at, WordRole role) {
    if (role_[at] == role) return true;
    for (uint32_t i = 0; i < 4; ++i) {
      if (role_[at + i] == kFree) continue;
      Fail("a word is read both as an offset and as a count, or two words overlap", at);
      return false;
    }
    role_[at] = role;
    for (uint32_t i = 1; i < 4; ++i) role_[at + i] = kWordTail;
    return true;
  }

  uint32_t file_;
  uint32_t size_;
  bool ok_ = true;
  std::vector<WordRole> role_;
  std::vector<uint32_t> words_;
  std::vector<uint32_t> chunks_;
};

void WalkEntries(EffectDataWalk& walk, uint32_t at, int32_t count, uint32_t size) {
  const uint32_t list = walk.Table(at, count, size);
  const uint32_t offsets = size == 32 ? 5 : 8;  // every word up to the entry's model data word
  for (int32_t e = 0; walk.ok() && e < count; ++e) {
    for (uint32_t word = 0; walk.ok() && word < offsets; ++word) {
      walk.Offset(list + static_cast<uint32_t>(e) * size + 4 * word, 1, false);
    }
  }
}

void WalkModel(EffectDataWalk& walk, uint32_t model) {
  walk.Chunk(model + st::kModelData);
  for (const auto& [count_at, table_at] : {std::pair{st::kModelInstanceMotionCount, st::kModelInstanceMotions},
                                           std::pair{st::kModelBindingMotionCount, st::kModelBindingMotions}}) {
    const int32_t count = walk.Count(model + count_at);
    const uint32_t table = walk.Table(model + table_at, count, 4);
    for (int32_t k = 0; walk.ok() && k < count; ++k) walk.Chunk(table + 4 * static_cast<uint32_t>(k));
  }
}

void WalkModels(EffectDataWalk& walk, uint32_t at, int32_t count) {
  const uint32_t table = walk.Table(at, count, 4);
  for (int32_t j = 0; walk.ok() && j < count; ++j) {
    const uint32_t model = walk.Offset(table + 4 * static_cast<uint32_t>(j), st::kModelRecordSize, false);
    if (walk.ok()) WalkModel(walk, model);
  }
}

// The records a collision reference leads to: the shape or triangle, its
// geometry or mesh with the vertex block, the gate with its slots and the gate table.
void WalkShapeRef(EffectDataWalk& walk, uint32_t ref) {
  const uint32_t shape = walk.Offset(ref, kShapeSize, true);
  if (shape != 0 && walk.ok()) {
    const auto kind = rex::Load<uint32_t>(walk.base() + shape);
    walk.Offset(shape + offsetof(StageHitShape, geometry), kind < 3 ? kStageHitGeometrySizes[kind] : 1, true);
  }
  const uint32_t gate = walk.Offset(ref + offsetof(StageHitShapeRef, gate), sizeof(StageHitGate), true);
  if (gate != 0) walk.Offset(gate + offsetof(StageHitGate, slots), sizeof(StageHitGateSlot), true);
  walk.Offset(ref + offsetof(StageHitShapeRef, gate_table), kGateRowSize, true);
}

void WalkTriangleRef(EffectDataWalk& walk, uint32_t ref) {
  walk.Offset(ref, kTriangleSize, true);
  const uint32_t mesh = walk.Offset(ref + offsetof(StageHitTriangleRef, mesh), sizeof(StageHitMesh), true);
  if (mesh != 0) walk.Offset(mesh + offsetof(StageHitMesh, vertices), kVertexBlockHeader, true);
  const uint32_t gate = walk.Offset(ref + offsetof(StageHitTriangleRef, gate), sizeof(StageHitGate), true);
  if (gate != 0) walk.Offset(gate + offsetof(StageHitGate, slots), sizeof(StageHitGateSlot), true);
  walk.Offset(ref + offsetof(StageHitTriangleRef, gate_table), kGateRowSize, true);
}

// A node tree (following the child and sibling links) or an area chain
// (following the next-area link): each node's links, its shape and triangle
// reference tables and the records they lead to.
void WalkNodes(EffectDataWalk& walk, uint32_t at, bool chain) {
  const uint32_t root = walk.Offset(at, st::kNodeRecordSize, true);
  std::vector<bool> met;
  std::vector<uint32_t> pending;
  if (root != 0) pending.push_back(root);
  while (walk.ok() && !pending.empty()) {
    const uint32_t node = pending.back();
    pending.pop_back();
    if (!walk.FirstVisit(met, node)) return;
    uint32_t follow[2] = {0, 0};
    for (const uint32_t link : kNodeLinks) {
      const uint32_t target = walk.Offset(node + link, link == 52 ? 1 : st::kNodeRecordSize, true);
      if (chain ? link == kNodeNextArea : link == st::kNodeSibling) follow[0] = target;
      if (!chain && link == st::kNodeChild) follow[1] = target;
    }
    for (const bool shapes : {true, false}) {
      const int32_t count = walk.Count(node + (shapes ? st::kNodeTable1Count : st::kNodeTable2Count));
      const uint32_t table = walk.Table(node + (shapes ? st::kNodeTable1 : st::kNodeTable2), count, 4);
      for (int32_t k = 0; walk.ok() && k < count; ++k) {
        const uint32_t ref =
            walk.Offset(table + 4 * static_cast<uint32_t>(k), shapes ? kShapeRefSize : kTriangleRefSize, false);
        if (!walk.ok()) break;
        if (shapes) {
          WalkShapeRef(walk, ref);
        } else {
          WalkTriangleRef(walk, ref);
        }
      }
    }
    for (const uint32_t next : follow) {
      if (next != 0) pending.push_back(next);
    }
  }
}

void WalkVariant(EffectDataWalk& walk, uint32_t variant) {
  walk.OptionalChunk(variant + st::kVariantTexture);
  WalkModels(walk, variant + st::kVariantModels, walk.Count(variant + st::kVariantModelCount));
  for (uint32_t list = 0; walk.ok() && list < 4; ++list) {
    WalkEntries(walk, variant + st::kVariantObjectLists + 4 * list,
                walk.Count(variant + st::kVariantObjectCounts + 4 * list), list % 2 == 0 ? 32 : 48);
  }
  WalkNodes(walk, variant + st::kVariantCellTree, false);
  walk.Offset(variant + 192, 1, true);
  WalkNodes(walk, variant + 196, false);
  WalkNodes(walk, variant + st::kVariantAreas, true);
  WalkNodes(walk, variant + 204, false);
  walk.Offset(variant + 208, 1, true);
}

void WalkKind1(EffectDataWalk& walk) {
  if (!walk.Inside(0, st::kDataHeaderSize, "the header")) return;
  walk.OptionalChunk(st::kDataTexture);
  const int32_t variants = walk.Count(st::kDataCount);
  const uint32_t table = walk.Table(st::kDataVariants, variants, 4);
  for (int32_t i = 0; walk.ok() && i < variants; ++i) {
    const uint32_t variant = walk.Offset(table + 4 * static_cast<uint32_t>(i), st::kVariantRecordSize, false);
    if (walk.ok()) WalkVariant(walk, variant);
  }
  WalkModels(walk, st::kDataModels, walk.Count(st::kDataModelCount));
  WalkEntries(walk, st::kDataList32, walk.Count(st::kDataList32Count), 32);
  WalkEntries(walk, st::kDataList48, walk.Count(st::kDataList48Count), 48);
  walk.Offset(48, 1, true);
}

// Kind 2: area entries with their items. Kind 3: flag objects with their flag record tables.
void WalkRecordTable(EffectDataWalk& walk, bool flag_objects) {
  if (!walk.Inside(0, kKindTableHeaderSize, "the header")) return;
  const int32_t count = walk.Count(st::kDataCount);
  const uint32_t table = walk.Offset(st::kDataModelCount, uint64_t{static_cast<uint32_t>(count)} * 4, false);
  for (int32_t i = 0; walk.ok() && i < count; ++i) {
    const uint32_t record = walk.Offset(table + 4 * static_cast<uint32_t>(i),
                                        flag_objects ? sizeof(StageFlagObject) : sizeof(StageAreaEntry), false);
    if (!walk.ok()) return;
    if (!flag_objects) {
      const int32_t items = walk.Count(record + offsetof(StageAreaEntry, item_count));
      walk.Offset(record + offsetof(StageAreaEntry, items),
                  uint64_t{static_cast<uint32_t>(items)} * sizeof(StageAreaItem), false);
      continue;
    }
    const int32_t flags = walk.Count(record + offsetof(StageFlagObject, record_count));
    const uint32_t flag_table =
        walk.Offset(record + offsetof(StageFlagObject, records), uint64_t{static_cast<uint32_t>(flags)} * 4, false);
    for (int32_t k = 0; walk.ok() && k < flags; ++k) {
      walk.Offset(flag_table + 4 * static_cast<uint32_t>(k), sizeof(StageFlagRecord), false);
    }
  }
}

bool TagIs(uint32_t file, uint32_t tag) { return sdk::crt::strncmp(file + 1, tag, kTagLength) == 0; }

}  // namespace

EffectDataOutcome EffectDataPrepare(uint32_t file, uint32_t size) {
  if (PreparedBlockKnown(file)) return EffectDataOutcome::kAlreadyPrepared;
  if (size < 4) {
    rex::log::Get("stage").error("effect data file at 0x{:08X}: {} bytes hold no header; refused", file, size);
    return EffectDataOutcome::kRefused;
  }
  if (!PreparedBlockAdmit("EffectDataRelocate", file)) return EffectDataOutcome::kRefused;
  EffectDataWalk walk(file, size);
  const bool kind1 = TagIs(file, st::kEffectDataTagKind1);
  if (kind1) {
    WalkKind1(walk);
  } else if (TagIs(file, st::kEffectDataTagKind2)) {
    WalkRecordTable(walk, false);
  } else if (TagIs(file, st::kEffectDataTagKind3)) {
    WalkRecordTable(walk, true);
  }
  if (!walk.ok()) return EffectDataOutcome::kRefused;
  rex::Store<uint8_t>(file, kFilePrepared);
  PreparedBlockRecord(file);
  if (kind1 && SystemWorkBlock() != 0) SystemWorkListAddD(SystemWorkBlock(), file);
  walk.Apply();
  return EffectDataOutcome::kRelocated;
}
