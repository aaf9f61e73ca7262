#include "game/render/shapes/proc_mesh.h"

#include <cmath>
#include <numbers>

#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/core/math/vec4_access.h"
#include "game/render/shapes/proc_mesh_build.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"

namespace {

using qvr1::core::StoreVec;
using qvr1::render::ProcMeshFaceWriter;
using qvr1::render::ProcMeshVectors;

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kAngleUnitsPerTurn = 65536.0f;

// The lower apex lies on the other side of the rim from the top.
float LowerDepth(float b, float c) { return b >= 0.0f ? -std::fabs(c) : std::fabs(c); }

// A unit vector (0, y, z) with w = 1; a zero vector stays zero.
void StoreUnitNormal(uint32_t v, float y, float z) {
  StoreVec(v, {0.0f, y, z, 1.0f});
  VecNormalize(v);
}

void NegateY(uint32_t v) { rex::Store(v + offsetof(Vec4, y), -rex::Load<float>(v + offsetof(Vec4, y))); }

// Steps 2 to 8 of a build: the seeds, the normals turned to the middle of the
// first segment, the mirroring for a negative height, the header and the faces.
void BuildSolid(uint32_t mesh, int32_t type, float a, float b, int32_t count, float c) {
  const auto solid = static_cast<ProcMeshType>(type);
  const float segments = static_cast<float>(count);
  const float segment_angle = kTwoPi / segments;
  const float half_angle = kPi / segments;
  ProcMeshVectors v;
  StoreVec(v.rim.address(), {0.0f, 0.0f, a, 1.0f});
  StoreVec(v.top.address(), {0.0f, b, 0.0f, 1.0f});
  StoreVec(v.origin.address(), {0.0f, 0.0f, 0.0f, 1.0f});
  StoreVec(v.side_normal.address(), {0.0f, 0.0f, 1.0f, 1.0f});
  StoreVec(v.second_normal.address(), {0.0f, -1.0f, 0.0f, 1.0f});
  StoreVec(v.cap_normal.address(), {0.0f, 1.0f, 0.0f, 1.0f});
  StoreVec(v.bottom.address(), {0.0f, 0.0f, 0.0f, 1.0f});
  switch (solid) {
    case ProcMeshType::Cone:
      StoreUnitNormal(v.side_normal.address(), a, std::fabs(b));
      break;
    case ProcMeshType::Sphere: {
      // The normals of the first band lean up by half a segment.
      const int32_t tilt = qvr1::gf::ToInt32Saturating(half_angle * kAngleUnitsPerTurn / kTwoPi);
      const uint32_t n = v.side_normal.address();
      StoreVec(n, {0.0f, 0.0f, 0.0f, 1.0f});
      AngleSinCos(tilt, n + offsetof(Vec4, y), n + offsetof(Vec4, z));
      b = a;
      StoreVec(v.top.address(), {0.0f, a, 0.0f, 1.0f});
      break;
    }
    case ProcMeshType::DoubleCone:
      StoreUnitNormal(v.side_normal.address(), a, std::fabs(b));
      StoreUnitNormal(v.second_normal.address(), -a, std::fabs(c));
      StoreVec(v.bottom.address(), {0.0f, LowerDepth(b, c), 0.0f, 1.0f});
      break;
    default:
      break;
  }
  MatrixLoadRotateY(half_angle);
  MatrixTransformVector(v.side_normal.address(), v.side_normal.address());
  MatrixTransformVector(v.second_normal.address(), v.second_normal.address());
  MatrixLoadRotateY(segment_angle);
  if (b < 0.0f) {
    NegateY(v.second_normal.address());
    NegateY(v.side_normal.address());
    StoreVec(v.cap_normal.address(), {0.0f, -1.0f, 0.0f, 1.0f});
  }
  auto* header = rex::GuestPtr<ProcMesh>(mesh);
  header->a = a;
  header->b = b;
  header->d = LowerDepth(b, c);
  header->type = static_cast<uint16_t>(type);
  if (type < static_cast<int32_t>(ProcMeshType::Cylinder) || type > static_cast<int32_t>(ProcMeshType::DoubleCone)) {
    return;  // an unknown type keeps its count field and gets no face
  }
  header->face_count = static_cast<uint16_t>(ProcMeshFaceCount(type, count));
  ProcMeshFaceWriter out(mesh);
  if (solid == ProcMeshType::Sphere) {
    qvr1::render::BuildSphere(count, segment_angle, v, out);
  } else {
    qvr1::render::BuildRingSolid(solid, count, v, out);
  }
}

}  // namespace

int32_t ProcMeshFaceCount(int32_t type, int32_t count) {
  // Counted in unsigned arithmetic, so that an absurd count wraps as the 16-bit field does.
  const auto n = static_cast<uint32_t>(count);
  switch (static_cast<ProcMeshType>(type)) {
    case ProcMeshType::Cylinder:
      return static_cast<int32_t>(4u * n);
    case ProcMeshType::Cone:
    case ProcMeshType::DoubleCone:
      return static_cast<int32_t>(2u * n);
    case ProcMeshType::Sphere: {
      const int32_t quarter = count / 4;
      const uint32_t bands = quarter >= 2 ? static_cast<uint32_t>(quarter - 1) : 0u;
      return static_cast<int32_t>(2u * n + 4u * n * bands);
    }
  }
  return 0;
}

void MeshBuildProcedural(uint32_t mesh, int32_t type, float a, float b, int32_t count, float c) {
  if (MatrixPush(0) == 0) {
    rex::log::Get("render").error("procedural mesh at 0x{:08X}: the matrix stack has no free level; nothing is built",
                                  mesh);
    return;
  }
  BuildSolid(mesh, type, a, b, count, c);
  MatrixPop(1);
}

REX_FUNC(MeshBuildProcedural);
