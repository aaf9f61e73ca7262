#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/render/shapes/proc_mesh_build.h"

namespace qvr1::render {

namespace {

// Rotates in by the band rotation U (kept in gMatrixSaved) into out.
void TurnUp(uint32_t out, uint32_t in) {
  MatrixSwapSaved();
  MatrixTransformVector(out, in);
  MatrixSwapSaved();
}

// One band between the ring starting at v.rim and the ring above it; leaves
// v.rim and v.side_normal at the start of the ring above.
void BuildBand(int32_t count, ProcMeshVectors& v, ProcMeshFaceWriter& out) {
  rex::GuestLocal<Vec4> start;
  rex::GuestLocal<Vec4> start_normal;
  rex::GuestLocal<Vec4> upper;
  rex::GuestLocal<Vec4> next_upper;
  const uint32_t p = v.rim.address();
  const uint32_t p_next = v.next_rim.address();
  const uint32_t q = upper.address();
  const uint32_t q_next = next_upper.address();
  const uint32_t n = v.side_normal.address();
  VecCopy(start.address(), p);
  VecCopy(start_normal.address(), n);
  TurnUp(q, p);
  for (int32_t i = 0; i < count; ++i) {
    MatrixTransformVector(p_next, p);
    MatrixTransformVector(q_next, q);
    out.Face(p, p_next, q, n);
    out.Face(p_next, q, q_next, n);
    out.MirroredFace(p, p_next, q, n);
    out.MirroredFace(p_next, q, q_next, n);
    MatrixTransformVector(n, n);
    VecCopy(p, p_next);
    VecCopy(q, q_next);
  }
  TurnUp(p, start.address());
  TurnUp(n, start_normal.address());
}

}  // namespace

void BuildSphere(int32_t count, float segment_angle, ProcMeshVectors& v, ProcMeshFaceWriter& out) {
  MatrixSaveCurrent(0);
  MatrixLoadRotateX(-segment_angle);
  MatrixSwapSaved();
  const int32_t quarter = count / 4;
  const int32_t bands = quarter >= 2 ? quarter - 1 : 0;
  for (int32_t k = 0; k < bands; ++k) BuildBand(count, v, out);
  // The caps join the last ring to the poles; the mirror of the top pole T is
  // the bottom pole L.
  const uint32_t p = v.rim.address();
  const uint32_t p_next = v.next_rim.address();
  const uint32_t n = v.side_normal.address();
  for (int32_t i = 0; i < count; ++i) {
    MatrixTransformVector(p_next, p);
    out.Face(p, p_next, v.top.address(), n);
    out.MirroredFace(p, p_next, v.top.address(), n);
    MatrixTransformVector(n, n);
    VecCopy(p, p_next);
  }
}

}  // namespace qvr1::render
