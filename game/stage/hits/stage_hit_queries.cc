/*
 * Finds where a probe sphere or a segment meets the current stage variant, through one walk shared
 * by the three exported queries. The walk follows the variant's chain of areas, rejects an area by
 * circle tests, then tests its shapes and its triangles. A test writes straight into the next free
 * record of the shared hit buffer and a hit advances the count, so a miss leaves the slot free. A
 * new walk clears the buffer, so a caller must read its hits before another query runs. The
 * nearest query also copies its closest record to the caller's result.
 */
#include "game/stage/hits/stage_hit_queries.h"

#include <cstddef>

#include "game/stage/hits/stage_hit_points.h"
#include "game/stage/hits/stage_hit_segments.h"
#include "game/stage/hits/stage_surfaces.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/effect_data.h"
#include "game/stage/records/stage_hits.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"

namespace {

namespace st = qvr1::stage;

// Ends the walk on a chain whose next links form a circle; without hits such a chain would never
// fill the buffer and never end.
constexpr int32_t kAreaChainLimit = 65536;
// Where the tests write a hit's normal in its record of the hit buffer.
constexpr uint32_t kNormalAt = offsetof(StageHitRecord, normal);

// kNearest and kSegment both sweep from input to end. They differ in the circle test of an area,
// in the flag mask and in what they do with a hit.
enum class HitQueryKind { kPoint, kNearest, kSegment };

// What one query tests and does with its hits.
class HitQuery {
 public:
  HitQuery(HitQueryKind kind, uint32_t input, uint32_t extra, uint32_t end)
      : kind_(kind), input_(input), extra_(extra), end_(end) {}

  // The common walk; the number of hit records.
  int32_t Run() {
    if (!data_.Active()) return 0;
    const uint32_t variant = data_.VariantRecord();
    if (variant == 0) return 0;
    // Comes after both early returns, so a query without a stage or a variant returns 0 and leaves
    // the hits of the query before it in place.
    sdk::crt::memset(gStageHitBuffer.address(), 0, sizeof(StageHitBuffer));
    if (kind_ == HitQueryKind::kSegment) BoundingBuild();
    uint32_t area = rex::Load<uint32_t>(variant + st::kVariantAreas);
    // A full buffer ends the walk at once, so the nearest query picks the closest of the first 64
    // hits in walk order.
    for (int32_t areas = 0; area != 0 && !Full() && areas < kAreaChainLimit; ++areas) {
      const StageHitArea* record = data_.Record<StageHitArea>(area);
      if (record == nullptr) break;
      if (AreaPasses(*record)) {
        Shapes(*record);
        Triangles(*record);
      }
      area = record->next;
    }
    return count_;
  }

  int32_t count() const { return count_; }
  int32_t nearest() const { return nearest_; }

 private:
  bool Full() const { return count_ >= static_cast<int32_t>(kStageHitCapacity); }
  uint32_t Next() const { return gStageHitBuffer.address() + sizeof(StageHitRecord) * static_cast<uint32_t>(count_); }
  // The flag bit an area must carry for its shapes and triangles to count.
  uint32_t Mask() const { return kind_ == HitQueryKind::kSegment ? 2u : 1u; }

  // A circle's reach is its radius squared. Here it is the square of the whole length: from (0, 0,
  // 0) to (4, 0, 0) it is 16, a radius of 4 and not the half length 2.
  void BoundingBuild() {
    const HitVec s = HitVecAt(input_);
    const HitVec e = HitVecAt(end_);
    HitVecStore(bounding_->centre, (s + e) * st::ImageFloat(st::kHalf), 1.0f);
    bounding_->reach = HitLengthSq(e - s);
  }

  bool CircleTest(uint32_t circle) const {
    switch (kind_) {
      case HitQueryKind::kPoint:
        return StageHitAreaOverlap(circle, input_) != 0;
      case HitQueryKind::kNearest:
        return StageHitAreaSegment(input_, end_, circle) != 0;
      case HitQueryKind::kSegment:
        // The second test lets in areas near the segment that the segment itself does not meet.
        return StageHitAreaSegment(input_, end_, circle) != 0 || StageHitAreaOverlap(circle, bounding_.address()) != 0;
    }
    return false;
  }

  bool AreaPasses(const StageHitArea& area) {
    circle_->centre = area.centre;
    circle_->reach = static_cast<float>(area.reach);
    circle_->radius = kind_ == HitQueryKind::kPoint ? 0.0f : qvr1::gf::Sqrt(area.reach);
    if (area.form_a == area.form_b) return CircleTest(circle_.address());
    const float off = area.offset_factor * st::ImageFloat(st::kAreaOffsetFactor);
    // Unequal forms mean two circles, moved by the same offset both ways along z, and one that
    // passes is enough. With a centre z of 10 and an offset of 3 they stand at 13 and 7.
    for (const float z : {area.centre.z + off, area.centre.z - off}) {
      circle_->centre.z = z;
      if (CircleTest(circle_.address())) return true;
    }
    return false;
  }

  // A negative area number has no flags to ask, so its geometry counts in each query. The ground
  // walk in stage_surfaces.cc refuses such triangles instead.
  bool AreaCounts(int32_t area) const { return area < 0 || EffectAreaFlagTest(area, Mask()) != 0; }

  void Shapes(const StageHitArea& area) {
    for (int32_t k = 0; k < area.shape_count && !Full(); ++k) {
      const auto* word = data_.Record<rex::be<uint32_t>>(area.shapes + 4u * static_cast<uint32_t>(k));
      // A list word outside the data ends this area's list; a bad reference or a closed gate skips
      // only its own entry.
      if (word == nullptr) return;
      const auto* ref = data_.Record<StageHitShapeRef>(*word);
      if (ref == nullptr || !data_.GatePasses(ref->gate, ref->gate_table, ref->expected)) continue;
      const auto* shape = data_.Record<StageHitShape>(ref->shape);
      // The kind must be checked before it indexes the size table below, and it leaves kind 2 as
      // the one case for the default branches of ShapeTest.
      if (shape == nullptr || shape->kind > 2 || !AreaCounts(shape->area)) continue;
      // The segment tests read the geometry through a plain guest pointer, so its full size has to
      // be checked here.
      if (!data_.Holds(shape->geometry, kStageHitGeometrySizes[shape->kind])) continue;
      if (ShapeTest(shape->kind, shape->geometry)) Hit(shape->area, *word);
    }
  }

  void Triangles(const StageHitArea& area) {
    for (int32_t k = 0; k < area.triangle_count && !Full(); ++k) {
      const auto* word = data_.Record<rex::be<uint32_t>>(area.triangles + 4u * static_cast<uint32_t>(k));
      if (word == nullptr) return;
      const auto* ref = data_.Record<StageHitTriangleRef>(*word);
      if (ref == nullptr || !data_.GatePasses(ref->gate, ref->gate_table, ref->expected)) continue;
      const auto* triangle = data_.Record<StageHitTriangle>(ref->triangle);
      if (triangle == nullptr || !AreaCounts(triangle->area)) continue;
      // The segment test gets the vertex array as a bare address without a bound, so the three
      // indices are checked before it runs.
      if (data_.Vertex(ref->mesh, triangle->vertex[0]) == nullptr ||
          data_.Vertex(ref->mesh, triangle->vertex[1]) == nullptr ||
          data_.Vertex(ref->mesh, triangle->vertex[2]) == nullptr) {
        continue;
      }
      const uint32_t vertices = rex::GuestPtr<StageHitMesh>(ref->mesh)->vertices;
      const uint32_t at = ref->triangle;
      const bool hit = kind_ == HitQueryKind::kPoint
                           ? StageHitTrianglePoint(Next(), Next() + kNormalAt, input_, vertices, at) != 0
                           : StageHitTriangleSegment(Next(), Next() + kNormalAt, input_, end_, vertices, at) != 0;
      if (hit) Hit(triangle->area, *word);
    }
  }

  bool ShapeTest(uint32_t kind, uint32_t geometry) const {
    const uint32_t record = Next();
    if (kind_ == HitQueryKind::kPoint) {
      switch (kind) {
        case 0:
          return StageHitSpherePoint(record, record + kNormalAt, input_, extra_, geometry) != 0;
        case 1:
          return StageHitCapsulePoint(record, record + kNormalAt, input_, extra_, geometry) != 0;
        default:
          return StageHitConePoint(record, record + kNormalAt, input_, extra_, geometry) != 0;
      }
    }
    switch (kind) {
      case 0:
        return StageHitSphereSegment(record, record + kNormalAt, input_, end_, geometry) != 0;
      case 1:
        return StageHitCylinderSegment(record, record + kNormalAt, input_, end_, geometry) != 0;
      default:
        return StageHitConeSegment(record, record + kNormalAt, input_, end_, geometry) != 0;
    }
  }

  void Hit(int32_t area, uint32_t source) {
    if (kind_ == HitQueryKind::kNearest && !NearestHit(area, source)) return;
    ++count_;
  }

  // The nearest query's handling; false when the hit is dropped.
  bool NearestHit(int32_t area, uint32_t source) {
    StageHitRecord& record = *rex::GuestPtr<StageHitRecord>(Next());
    if (area >= 0) {
      record.event = StageHitEvent{};
      record.event.contact = record.contact;
      record.event.source = source;
      // EffectAreaTrigger writes an index only for an active record of the effect object with a
      // value above 0, so -1 must be set first to mean no effect. A value of 5 gives index 4.
      record.effect_index = -1;
      if (EffectAreaTrigger(area, 0, rex::GuestAddressOf(&record.effect_index)) != 0) {
        record = StageHitRecord{};
        return false;
      }
    }
    const float distance = HitLengthSq(HitVecOf(record.contact) - HitVecAt(input_));
    // The distance is squared and measured from the segment's start. On a tie the earlier hit
    // stays. The count has not advanced yet, so it is the index of this very record.
    if (nearest_ < 0 || distance < best_) {
      best_ = distance;
      nearest_ = count_;
    }
    return true;
  }

  HitQueryKind kind_;
  uint32_t input_;
  // The motion record of the point query, handed on to the shape tests; 0 for both segment
  // queries.
  uint32_t extra_;
  uint32_t end_;
  StageData data_;
  rex::GuestLocal<HitCircle> circle_;
  rex::GuestLocal<HitCircle> bounding_;
  int32_t count_ = 0;
  // Stays -1 until the first hit, and best_ means nothing before then.
  int32_t nearest_ = -1;
  float best_ = 0.0f;
};

}  // namespace

int32_t StageHitPoint(uint32_t probe, uint32_t motion, uint32_t /*unused*/) {
  return HitQuery(HitQueryKind::kPoint, probe, motion, 0).Run();
}

int32_t StageHitSegment(uint32_t start, uint32_t end) { return HitQuery(HitQueryKind::kSegment, start, 0, end).Run(); }

int32_t StageHitSegmentNearest(uint32_t result_address, uint32_t start, uint32_t end) {
  HitQuery query(HitQueryKind::kNearest, start, 0, end);
  // Without an active stage the result record is not touched at all; with one, a query without
  // hits writes status 0.
  if (!StageData().Active()) return 0;
  const int32_t count = query.Run();
  StageHitResult& result = *rex::GuestPtr<StageHitResult>(result_address);
  if (count == 0) {
    result.status = 0;
    return 0;
  }
  // A count above 0 means that NearestHit has set the index, so it is not -1 here.
  const StageHitRecord& nearest = (*gStageHitBuffer)[query.nearest()];
  result.contact = nearest.contact;
  result.normal = nearest.normal;
  result.effect_index = nearest.effect_index;
  if (nearest.effect_index < 0) {
    result.status = 1;
    return count;
  }
  // Only status 2 fills data and the shared last hit event; with status 0 or 1 both keep their
  // older contents.
  result.status = 2;
  result.data = gEffectWork->installed.files[3];
  sdk::crt::memcpy(rex::GuestAddressOf(&gEffectWork->last_hit_event), rex::GuestAddressOf(&nearest.event),
                   kStageHitEventSize);
  return count;
}

REX_FUNC(StageHitPoint);
REX_FUNC(StageHitSegmentNearest);
REX_FUNC(StageHitSegment);
