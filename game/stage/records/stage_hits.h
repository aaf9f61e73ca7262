// The stage's collision records as the hit code reads them (collision areas,
// shape and triangle references, gates, shapes and their geometry), the hit
// record and the shared 64-record hit buffer, the host vector arithmetic of
// the hit tests (the core's vector services' order of operations) and the
// view of the installed stage's data that every read goes through: a record
// outside data file A, or an index outside its table, is no hit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/core/math/guest_float.h"
#include "game/core/math/math_types.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/records/constants.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "rex/memory/guest_globals.h"

struct StageHitArea {
  Vec4 centre;  // +0
  uint8_t unused_16[8];
  rex::be<float> offset_factor;  // +0x18
  uint8_t unused_28[4];
  rex::be<float> reach;             // +0x20 squared radius
  rex::be<int32_t> form_a;          // +0x24 equal to form_b: one circle
  rex::be<int32_t> form_b;          // +0x28
  rex::be<int32_t> shape_count;     // +0x2C
  rex::be<int32_t> triangle_count;  // +0x30 [the cell's triangle count]
  uint8_t unused_52[16];
  rex::be<uint32_t> next;       // +0x44
  rex::be<uint32_t> shapes;     // +0x48 StageHitShapeRef pointers
  rex::be<uint32_t> triangles;  // +0x4C StageHitTriangleRef pointers
};
REX_CHECK_OFFSET(StageHitArea, offset_factor, 0x18);
REX_CHECK_OFFSET(StageHitArea, reach, 0x20);
REX_CHECK_OFFSET(StageHitArea, shape_count, 0x2C);
REX_CHECK_OFFSET(StageHitArea, next, 0x44);
REX_CHECK_OFFSET(StageHitArea, triangles, 0x4C);
REX_CHECK_SIZE(StageHitArea, 80);

// A cell of the stage's cell tree (the same node record).
struct StageCellRecord {
  rex::be<float> split_x;  // +0
  uint8_t unused_4[4];
  rex::be<float> split_z;  // +8
  uint8_t unused_12[24];
  rex::be<int32_t> axis_a;  // +36 equal to axis_b: split on x
  rex::be<int32_t> axis_b;  // +40
  uint8_t unused_44[4];
  rex::be<int32_t> triangle_count;  // +48
  uint8_t unused_52[4];
  rex::be<uint32_t> not_below;  // +56 child for coordinates not below the split
  rex::be<uint32_t> below;      // +60
  rex::be<uint32_t> link_a;     // +64
  rex::be<uint32_t> link_b;     // +68
  uint8_t unused_72[4];
  rex::be<uint32_t> triangles;  // +76
};
REX_CHECK_OFFSET(StageCellRecord, axis_a, 36);
REX_CHECK_OFFSET(StageCellRecord, triangle_count, 48);
REX_CHECK_OFFSET(StageCellRecord, not_below, 56);
REX_CHECK_OFFSET(StageCellRecord, triangles, 76);
REX_CHECK_SIZE(StageCellRecord, 80);

// The test circle the queries build from an area: the centre, the radius
// (the segment queries only) and the area's reach.
struct HitCircle {
  Vec4 centre;
  rex::be<float> radius;  // +16
  rex::be<float> reach;   // +20
};
REX_CHECK_SIZE(HitCircle, 24);

struct StageHitShapeRef {
  rex::be<uint32_t> shape;     // +0
  rex::be<uint32_t> expected;  // +4 gate value
  uint8_t unused_8[4];
  rex::be<uint32_t> gate;  // +0xC
  uint8_t unused_16[4];
  rex::be<uint32_t> gate_table;  // +0x14
};
REX_CHECK_OFFSET(StageHitShapeRef, gate, 0xC);
REX_CHECK_SIZE(StageHitShapeRef, 0x18);

struct StageHitTriangleRef {
  rex::be<uint32_t> triangle;  // +0
  uint8_t unused_4[4];
  rex::be<uint32_t> mesh;  // +8 StageHitMesh
  uint8_t unused_12[4];
  rex::be<uint32_t> expected;  // +0x10
  uint8_t unused_20[4];
  rex::be<uint32_t> gate;  // +0x18
  uint8_t unused_28[4];
  rex::be<uint32_t> gate_table;  // +0x20
};
REX_CHECK_OFFSET(StageHitTriangleRef, expected, 0x10);
REX_CHECK_OFFSET(StageHitTriangleRef, gate_table, 0x20);
REX_CHECK_SIZE(StageHitTriangleRef, 0x24);

// The mesh a triangle reference names: its vertex block.
struct StageHitMesh {
  uint8_t unused_0[4];
  rex::be<uint32_t> vertices;  // +4 StageHitVertexBlock
};
REX_CHECK_SIZE(StageHitMesh, 8);

// A vertex block: a header, then the vertices a triangle's indices count.
struct StageHitVertexBlock {
  uint8_t unused_0[16];
  Vec4 vertices[1];  // +16 as many as the indices reach
};
REX_CHECK_OFFSET(StageHitVertexBlock, vertices, 16);

struct StageHitGate {
  rex::be<int32_t> row;     // +0
  rex::be<uint32_t> slots;  // +4 StageHitGateSlot
};
REX_CHECK_SIZE(StageHitGate, 8);

struct StageHitGateSlot {
  uint8_t unused_0[12];
  rex::be<uint32_t> state;  // +12
};
REX_CHECK_SIZE(StageHitGateSlot, 16);

struct StageHitShape {
  rex::be<uint32_t> kind;  // +0 0 sphere, 1 capsule, 2 cone
  uint8_t unused_4[4];
  rex::be<uint32_t> geometry;  // +8
  rex::be<int32_t> area;       // +0xC negative = none
};
REX_CHECK_SIZE(StageHitShape, 0x10);

struct StageHitSphere {
  Vec4 centre;
  rex::be<float> radius;  // +0x10
  rex::be<float> reach;   // +0x14
};
REX_CHECK_SIZE(StageHitSphere, 0x18);

struct StageHitCapsule {
  Vec4 a;
  Vec4 b;
  rex::be<float> length;  // +0x20
  rex::be<float> radius;  // +0x24
  rex::be<float> reach;   // +0x28
};
REX_CHECK_SIZE(StageHitCapsule, 0x2C);

struct StageHitCone {
  Vec4 base;
  Vec4 apex;
  rex::be<float> height;  // +0x20
  rex::be<float> radius;  // +0x24
};
REX_CHECK_SIZE(StageHitCone, 0x28);

struct StageHitTriangle {
  Vec4 normal;
  rex::be<int32_t> area;        // +0x10
  rex::be<uint32_t> vertex[3];  // +0x14 28-bit indices
};
REX_CHECK_SIZE(StageHitTriangle, 0x20);

struct StageHitProbe {
  Vec4 position;
  rex::be<float> radius;  // +16
  rex::be<float> reach;   // +20
};
REX_CHECK_SIZE(StageHitProbe, 24);

struct StageHitEvent {
  Vec4 contact;
  uint8_t unused_16[16];
  rex::be<uint32_t> source;  // +32 the reference that produced the hit
  uint8_t unused_36[12];
};
REX_CHECK_SIZE(StageHitEvent, kStageHitEventSize);
// The effect work's copy of the last nearest hit's event.
inline const StageHitEvent& StageLastHitEvent() {
  return *rex::GuestPtr<StageHitEvent>(rex::GuestAddressOf(&gEffectWork->last_hit_event[0]));
}

struct StageHitRecord {
  Vec4 contact;                   // +0
  Vec4 normal;                    // +16
  rex::be<int32_t> effect_index;  // +32
  uint8_t unused_36[12];
  StageHitEvent event;  // +48
};
REX_CHECK_OFFSET(StageHitRecord, effect_index, 32);
REX_CHECK_OFFSET(StageHitRecord, event, 48);
REX_CHECK_SIZE(StageHitRecord, 96);

struct StageHitResult {
  rex::be<int32_t> status;  // +0 0 none, 1 hit, 2 hit with an effect index
  uint8_t unused_4[12];
  Vec4 contact;                   // +16
  Vec4 normal;                    // +32
  rex::be<int32_t> effect_index;  // +48
  rex::be<uint32_t> data;         // +52 data file D
};
REX_CHECK_OFFSET(StageHitResult, contact, 16);
REX_CHECK_OFFSET(StageHitResult, data, 52);

// The geometry record sizes of shape kinds 0 (sphere), 1 (capsule) and 2 (cone).
inline constexpr uint32_t kStageHitGeometrySizes[] = {0x18, 0x2C, 0x28};
// The bits of a triangle's vertex index that count.
inline constexpr uint32_t kStageHitVertexMask = 0x0FFFFFFF;
// Every hit test answers no hit while no stage was requested.
inline bool StageHitTestsOn() { return gEffectWork->stage_active != 0; }

inline constexpr uint32_t kStageHitCapacity = 64;
using StageHitBuffer = StageHitRecord[kStageHitCapacity];
REX_DECLARE_GLOBAL(StageHitBuffer, gStageHitBuffer);

// Host vectors with the core's order of operations (dot: y, then z, then x
// fused; length: y, then x, then z fused; cross fused).
struct HitVec {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};
inline HitVec operator+(HitVec a, HitVec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline HitVec operator-(HitVec a, HitVec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline HitVec operator*(HitVec a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float HitDot(HitVec a, HitVec b) { return qvr1::gf::Fma(a.x, b.x, qvr1::gf::Fma(a.z, b.z, a.y * b.y)); }
inline float HitLengthSq(HitVec v) { return qvr1::gf::Fma(v.z, v.z, qvr1::gf::Fma(v.x, v.x, v.y * v.y)); }
inline float HitLength(HitVec v) { return qvr1::gf::Sqrt(HitLengthSq(v)); }
inline HitVec HitCross(HitVec a, HitVec b) {
  return {qvr1::gf::Fma(a.y, b.z, -(a.z * b.y)), qvr1::gf::Fma(a.z, b.x, -(a.x * b.z)),
          qvr1::gf::Fma(a.x, b.y, -(a.y * b.x))};
}
// Unit length; a zero-length vector stays as it is.
inline HitVec HitNormalized(HitVec v) {
  const float length = HitLength(v);
  if (length == 0.0f) return v;
  const float reciprocal = 1.0f / length;
  return v * reciprocal;
}
inline HitVec HitGround(HitVec v) { return {v.x, 0.0f, v.z}; }
inline HitVec HitVecOf(const Vec4& v) { return {v.x, v.y, v.z}; }
inline HitVec HitVecAt(uint32_t address) { return HitVecOf(*rex::GuestPtr<Vec4>(address)); }
inline void HitVecStore(Vec4& out, HitVec v, float w) { out = Vec4{v.x, v.y, v.z, w}; }
// The inclusive between test of the hit code: a NaN passes.
inline bool HitBetween(float a, float b, float q) { return a < b ? !(q < a) && !(q > b) : !(q < b) && !(q > a); }

// A triangle's three vertices from a vertex block.
struct HitTriangleVertices {
  HitVec v0, v1, v2;
};
inline HitTriangleVertices HitTriangleVerticesOf(uint32_t block, const StageHitTriangle& triangle) {
  const auto vertex = [block, &triangle](int i) {
    return HitVecAt(block + offsetof(StageHitVertexBlock, vertices) +
                    sizeof(Vec4) * (triangle.vertex[i] & kStageHitVertexMask));
  };
  return {vertex(0), vertex(1), vertex(2)};
}
// Whether q, in the triangle's plane, lies inside it: the three edge areas
// from q add up to at most the triangle's own plus the tolerance.
inline bool HitInsideTriangle(const HitTriangleVertices& t, HitVec q) {
  const float c = HitLength(HitCross(t.v1 - t.v0, t.v2 - t.v1));
  const float sum = HitLength(HitCross(t.v0 - q, t.v1 - q)) + HitLength(HitCross(t.v1 - q, t.v2 - q)) +
                    HitLength(HitCross(t.v2 - q, t.v0 - q));
  return !(sum > c + qvr1::stage::ImageFloat(qvr1::stage::kHitTolerance));
}

// The installed stage's data as the hit code reads it.
class StageData {
 public:
  StageData();
  // Whether the stage answers queries: a stage was requested, it is not stage 6, and file A is in.
  bool Active() const;
  // The record of `size` bytes at `address` when it lies inside file A, else null.
  template <typename T>
  const T* Record(uint32_t address, uint32_t size = sizeof(T)) const {
    return Holds(address, size) ? rex::GuestPtr<T>(address) : nullptr;
  }
  bool Holds(uint32_t address, uint64_t size) const {
    return address >= start_ && uint64_t{address} - start_ + size <= size_;
  }
  // The current variant's record (its words +188 cell tree and +200 areas), or 0.
  uint32_t VariantRecord() const;
  // Whether the reference takes part: its gate's state equals the expected value.
  bool GatePasses(uint32_t gate, uint32_t table, uint32_t expected) const;
  // Vertex i (the low 28 bits) of a mesh's vertex block, or null.
  const Vec4* Vertex(uint32_t mesh, uint32_t index) const;

 private:
  uint32_t start_ = 0;
  uint32_t size_ = 0;
};
