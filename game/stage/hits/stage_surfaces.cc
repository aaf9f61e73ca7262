/*
 * Answers what an area's flags say and at what height the ground lies under a position. An area
 * number leads through the installed effect data files to flag records, which either answer a mask
 * test, give an effect index or call a trigger function. For a height, a tree search finds the
 * cell under the position, and a walk then tries that cell's triangles and those of its neighbours
 * along two link chains. The three ground functions differ in their mask and walk limit, and only
 * a walk with a contact request fires triggers.
 */
#include "game/stage/hits/stage_surfaces.h"

#include <algorithm>
#include <optional>

#include "game/battle/fighter/pose/ground_contact.h"
#include "game/battle/state/fighter_work.h"
#include "game/stage/objects/effect_id_spawn.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/effect_data.h"
#include "game/stage/records/stage_hits.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

namespace st = qvr1::stage;

constexpr uint32_t kFlagActive = 1;
constexpr uint32_t kTriggerObject = 0;
constexpr uint32_t kEffectIndexObject = 1;
constexpr uint32_t kTriggerEntrySize = 12;
constexpr uint32_t kTriggerFunction = 8;
// Once both chains have made this many steps a limited walk ends. It has then tested the start
// cell and five neighbours, since the sixth step ends it before its cell is read.
constexpr int32_t kSurfaceStepLimit = 3;
// A walk meets at most this many cells; neighbour chains that run in circles end there.
constexpr int32_t kSurfaceWalkCells = 1024;
constexpr int32_t kCellTreeDepth = 1024;
// The bound for the point number of a contact, which indexes the fighter's current and previous
// reference points.
constexpr int32_t kReferencePoints = 20;

// A table of records of an effect data file of kind 2 or 3: its count and its record table.
struct DataTable {
  int32_t count = 0;
  uint32_t table = 0;
};

// A file address of 0 gives an empty table, so each later lookup in it returns 0 and callers need
// no check of their own. In these files the word at kDataModelCount holds the address of the
// record table.
DataTable TableOf(uint32_t file) {
  if (file == 0) return {};
  return {rex::Load<int32_t>(file + st::kDataCount), rex::Load<uint32_t>(file + st::kDataModelCount)};
}

uint32_t EntryOf(const DataTable& table, int32_t index) {
  if (index < 0 || index >= table.count) return 0;
  return rex::Load<uint32_t>(table.table + 4u * static_cast<uint32_t>(index));
}

// Calls `visit(object, record)` for each item of area entry `area` whose flag
// record exists; an area, object or record outside its table is skipped.
template <typename Visit>
void AreaWalk(int32_t area, Visit visit) {
  const uint32_t entry = EntryOf(TableOf(gEffectWork->installed.files[2]), area);
  if (entry == 0) return;
  const DataTable objects = TableOf(gEffectWork->installed.files[1]);
  const StageAreaEntry& area_entry = *rex::GuestPtr<StageAreaEntry>(entry);
  const auto* items = rex::GuestPtr<StageAreaItem>(area_entry.items);
  for (int32_t i = 0; i < area_entry.item_count; ++i) {
    const StageAreaItem& item = items[i];
    const int32_t object_index = item.object;
    const uint32_t object = EntryOf(objects, object_index);
    if (object == 0) continue;
    const StageFlagObject& flag_object = *rex::GuestPtr<StageFlagObject>(object);
    const DataTable records{flag_object.record_count, flag_object.records};
    const uint32_t record = EntryOf(records, item.record);
    if (record != 0 && visit(static_cast<uint32_t>(object_index), record)) return;
  }
}

// What one triangle reference gives at a ground position.
struct SurfaceAnswer {
  // False means that the reference was refused by its gate, its area flags or a missing record,
  // and that its height must not be used.
  bool tested = false;  // it reached the height step
  bool inside = false;
  float height = 0.0f;
};

SurfaceAnswer SurfaceTest(const StageData& data, uint32_t ref_address, float x, float z, uint32_t mask) {
  const auto* ref = data.Record<StageHitTriangleRef>(ref_address);
  if (ref == nullptr || !data.GatePasses(ref->gate, ref->gate_table, ref->expected)) return {};
  const auto* triangle = data.Record<StageHitTriangle>(ref->triangle);
  // Ground needs an area with a matching flag, so a triangle without an area is never ground.
  if (triangle == nullptr || triangle->area < 0 || EffectAreaFlagTest(triangle->area, mask) == 0) return {};
  const Vec4* vertex[3] = {data.Vertex(ref->mesh, triangle->vertex[0]), data.Vertex(ref->mesh, triangle->vertex[1]),
                           data.Vertex(ref->mesh, triangle->vertex[2])};
  if (vertex[0] == nullptr || vertex[1] == nullptr || vertex[2] == nullptr) return {};
  const HitVec n = HitVecOf(triangle->normal);
  const HitVec v0 = HitVecOf(*vertex[0]);
  // Solves the triangle's plane equation for y at (x, z). With a normal of (0, 1, 0) and a corner
  // at height 2 this is 2 / 1 = 2. A numerator of 0 skips the division, so a normal with a y of 0
  // does not give 0 / 0 there.
  const float numerator = (HitDot(n, v0) - n.x * x) - n.z * z;
  SurfaceAnswer answer;
  answer.tested = true;
  answer.height = numerator == 0.0f ? 0.0f : numerator / n.y;
  const HitVec p = {x, answer.height, z};
  const HitVec e[3] = {v0 - p, HitVecOf(*vertex[1]) - p, HitVecOf(*vertex[2]) - p};
  const float c0 = HitCross(e[0], e[1]).y;
  const float c1 = HitCross(e[1], e[2]).y;
  const float c2 = HitCross(e[2], e[0]).y;
  const bool positive = c0 >= 0.0f;
  // The point is inside when the three cross products agree in sign, so either winding works; a
  // product of 0 counts as positive.
  answer.inside = (c1 >= 0.0f) == positive && (c2 >= 0.0f) == positive;
  return answer;
}

uint32_t CellLink(const StageData& data, uint32_t cell, bool first) {
  const auto* record = data.Record<StageCellRecord>(cell);
  if (record == nullptr) return 0;
  return first ? static_cast<uint32_t>(record->link_a) : static_cast<uint32_t>(record->link_b);
}

// A contact: triggers the triangle's area with the spawn record of the
// request's fighter and point; true when the walk goes on.
struct SurfaceContact {
  uint32_t request = 0;
  // Only a false result ends the walk and makes this triangle's height the answer. It comes from
  // an active trigger record with the value 0 or from a bad point number.
  bool Goes(uint32_t ref, const StageHitTriangle& triangle, float height) const {
    const ContactQuery& query = *rex::GuestPtr<ContactQuery>(request);
    const uint32_t fighter = query.fighter;
    const int32_t point = query.point;
    if (point < 0 || point >= kReferencePoints) {
      rex::log::Get("stage").error("EffectStageFighterUpdate: reference point {} of a contact; none is triggered",
                                   point);
      return false;
    }
    const FighterWork& f = *rex::GuestPtr<FighterWork>(fighter);
    const Vec4& now = f.ref_points[point];
    rex::GuestLocal<EffectIdSpawnRecord> record;
    const HitVec at = HitVecOf(now);
    // The spawn position takes x and z from the reference point but its height from the triangle,
    // while the movement is the point's full change since its previous position.
    HitVecStore(record->position, HitVec{at.x, height, at.z}, st::ImageFloat(st::kOne));
    HitVecStore(record->movement, at - HitVecOf(f.ref_points_prev[point]), now.w);
    record->triangle = ref;
    record->fighter = fighter;
    record->point = point;
    record->own_id = query.tag;
    record->unused_46 = 0;
    return EffectAreaTrigger(triangle.area, record.address(), 0) != 0;
  }
};

// The surface walk from the cell under (x, z) along its two neighbour chains.
std::optional<float> SurfaceWalk(float x, float z, uint32_t mask, bool limited, const SurfaceContact* contact) {
  const StageData data;
  if (!data.Active()) return std::nullopt;
  const uint32_t variant = data.VariantRecord();
  const uint32_t root = variant != 0 ? rex::Load<uint32_t>(variant + st::kVariantCellTree) : 0u;
  const uint32_t start = StageCellFind(x, z, root);
  if (start == 0) return std::nullopt;
  uint32_t walker[2] = {start, start};
  int32_t steps[2] = {0, 0};
  int turn = 0;
  uint32_t current = start;
  std::optional<float> last;
  for (int32_t cells = 0; cells < kSurfaceWalkCells; ++cells) {
    if (const auto* cell = data.Record<StageCellRecord>(current)) {
      for (int32_t k = 0; k < cell->triangle_count; ++k) {
        const auto* ref = data.Record<rex::be<uint32_t>>(cell->triangles + 4u * static_cast<uint32_t>(k));
        if (ref == nullptr) break;
        const SurfaceAnswer answer = SurfaceTest(data, *ref, x, z, mask);
        if (!answer.tested) continue;
        last = answer.height;
        if (!answer.inside) continue;
        if (contact == nullptr) return answer.height;
        // Neither lookup needs a null check, because SurfaceTest reports a tested triangle only
        // after finding both records.
        const auto* triangle = data.Record<StageHitTriangle>(data.Record<StageHitTriangleRef>(*ref)->triangle);
        if (!contact->Goes(*ref, *triangle, answer.height)) return answer.height;
      }
    }
    const int other = 1 - turn;
    if (walker[turn] != 0) {
      // The walkers take turns, one along link_a and the other along link_b, so cells are visited
      // outwards from the start on both sides.
      current = walker[turn] = CellLink(data, walker[turn], turn == 0);
    } else if (walker[other] != 0) {
      current = walker[other] = CellLink(data, walker[other], other == 0);
    }
    ++steps[turn];
    turn = other;
    // Both walkers in the same cell means that the chains have met, and the height kept in last is
    // dropped. This has to follow the step, since both begin in the start cell.
    if (walker[0] == walker[1]) return std::nullopt;
    if (limited && steps[0] >= kSurfaceStepLimit && steps[1] >= kSurfaceStepLimit && steps[0] == steps[1]) {
      return std::nullopt;
    }
    if (current == 0) return last;
  }
  rex::log::Get("stage").error("the stage's surface walk met {} cells without an end; no ground", kSurfaceWalkCells);
  return std::nullopt;
}

}  // namespace

// One matching bit in one record is enough, and the walk stops there. An area without an entry
// gives 0.
int32_t EffectAreaFlagTest(int32_t area, uint32_t mask) {
  int32_t found = 0;
  AreaWalk(area, [&found, mask](uint32_t, uint32_t record) {
    if ((rex::GuestPtr<StageFlagRecord>(record)->flags & mask) == 0) return false;
    found = 1;
    return true;
  });
  return found;
}

// Works in two ways. With an out address it stores effect indices, calls nothing and returns 0.
// Without one it fires triggers and returns 1, or 0 if an active trigger record holds the value 0.
int32_t EffectAreaTrigger(int32_t area, uint32_t value, uint32_t out) {
  int32_t result = out == 0 ? 1 : 0;
  AreaWalk(area, [&result, area, value, out](uint32_t object, uint32_t record) {
    const StageFlagRecord& flag = *rex::GuestPtr<StageFlagRecord>(record);
    if ((flag.flags & kFlagActive) == 0) return false;
    const int32_t n = flag.value;
    if (out != 0) {
      // Stored values count from 1 and the index from 0. If several records match, the last one
      // stays in out.
      if (object == kEffectIndexObject && n > 0) rex::Store<int32_t>(out, n - 1);
      return false;
    }
    if (object != kTriggerObject || n < 0) return false;
    if (n == 0) {
      // The walk goes on after this, so triggers in later items of the area still fire.
      result = 0;
      return false;
    }
    if (static_cast<uint32_t>(n) > st::kStageAreaTriggerCount) {
      rex::log::Get("stage").error("EffectAreaTrigger: trigger {} of area {} has no entry of {}", n, area,
                                   st::kStageAreaTriggerCount);
      return false;
    }
    // Trigger numbers start at 1 and an entry takes 12 bytes: number 3 lies 24 bytes into the
    // table, and its function address at byte 32.
    const uint32_t entry = st::kStageAreaTriggers + kTriggerEntrySize * static_cast<uint32_t>(n - 1);
    const auto function = rex::Load<uint32_t>(entry + kTriggerFunction);
    if (function != 0) rex::GuestCall(function, value, entry);
    return false;
  });
  return result;
}

// Goes down the tree until the side that holds the point has no child and returns that node, which
// may still have a child on its other side. A missing record or a tree deeper than the limit gives
// 0.
uint32_t StageCellFind(float x, float z, uint32_t root) {
  const StageData data;
  uint32_t node = root;
  for (int32_t depth = 0; depth < kCellTreeDepth; ++depth) {
    const auto* cell = data.Record<StageCellRecord>(node);
    if (cell == nullptr) return 0;
    const bool on_x = cell->axis_a == cell->axis_b;
    const float split = on_x ? static_cast<float>(cell->split_x) : static_cast<float>(cell->split_z);
    const float coordinate = on_x ? x : z;
    // A coordinate equal to the split belongs to not_below: with a split of 10, 9.5 goes below and
    // 10 does not.
    const uint32_t child =
        split > coordinate ? static_cast<uint32_t>(cell->below) : static_cast<uint32_t>(cell->not_below);
    if (child == 0) return node;
    node = child;
  }
  return 0;
}

// A result of 0 can mean ground at height 0 or no ground at all; the caller cannot tell them
// apart. The same holds for the two variants below.
float EffectStageFighterUpdate(float x, float z, uint32_t request) {
  if (request == 0) return SurfaceWalk(x, z, 1, true, nullptr).value_or(0.0f);
  const SurfaceContact contact{request};
  return SurfaceWalk(x, z, 1, true, &contact).value_or(0.0f);
}

float EffectStageFighterUpdateB(float x, float z) {
  // Stands for no ground so that the minimum passes over it, which needs it to be larger than any
  // real height. Ground at 3 for one mask and none for the other gives 3.
  const float sentinel = st::ImageFloat(st::kGroundSentinel);
  const float lower = std::min(SurfaceWalk(x, z, 2, true, nullptr).value_or(sentinel),
                               SurfaceWalk(x, z, 8, true, nullptr).value_or(sentinel));
  return lower == sentinel ? 0.0f : lower;
}

// The one walk without the step limit, so it can go on until the chains end or meet, or the cell
// limit stops it.
float EffectStageFighterUpdateC(float x, float z) { return SurfaceWalk(x, z, 4, false, nullptr).value_or(0.0f); }

REX_FUNC(EffectAreaFlagTest);
REX_FUNC(EffectAreaTrigger);
REX_FUNC(StageCellFind);
REX_FUNC(EffectStageFighterUpdate);
REX_FUNC(EffectStageFighterUpdateB);
REX_FUNC(EffectStageFighterUpdateC);
