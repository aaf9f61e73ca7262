#include "game/core/math/matrix_transform.h"
#include "game/core/math/vec4.h"
#include "game/render/shapes/proc_mesh_build.h"

namespace qvr1::render {

namespace {

// Per segment: the top cap, the bottom, then the side quad as two faces.
void CylinderSegment(ProcMeshVectors& v, uint32_t rim_top, uint32_t next_top, ProcMeshFaceWriter& out) {
  VecAddTo(rim_top, v.rim.address(), v.top.address());
  VecAddTo(next_top, v.next_rim.address(), v.top.address());
  out.Face(v.top.address(), rim_top, next_top, v.cap_normal.address());
  out.Face(v.origin.address(), v.rim.address(), v.next_rim.address(), v.second_normal.address());
  out.Face(v.next_rim.address(), rim_top, next_top, v.side_normal.address());
  out.Face(v.rim.address(), v.next_rim.address(), rim_top, v.side_normal.address());
}

// Per segment: the base (the cone's disc, apex L = O) or the lower cone, then the upper side.
void ConeSegment(ProcMeshVectors& v, ProcMeshFaceWriter& out) {
  out.Face(v.bottom.address(), v.rim.address(), v.next_rim.address(), v.second_normal.address());
  out.Face(v.rim.address(), v.next_rim.address(), v.top.address(), v.side_normal.address());
}

}  // namespace

void BuildRingSolid(ProcMeshType type, int32_t count, ProcMeshVectors& v, ProcMeshFaceWriter& out) {
  rex::GuestLocal<Vec4> rim_top;
  rex::GuestLocal<Vec4> next_top;
  for (int32_t i = 0; i < count; ++i) {
    MatrixTransformPoint(v.next_rim.address(), v.rim.address());
    if (type == ProcMeshType::Cylinder) {
      CylinderSegment(v, rim_top.address(), next_top.address(), out);
    } else {
      ConeSegment(v, out);
    }
    // The lower cone's normal turns with the side; the flat bottoms keep theirs.
    if (type == ProcMeshType::DoubleCone) MatrixTransformVector(v.second_normal.address(), v.second_normal.address());
    MatrixTransformVector(v.side_normal.address(), v.side_normal.address());
    VecCopy(v.rim.address(), v.next_rim.address());
  }
}

}  // namespace qvr1::render
