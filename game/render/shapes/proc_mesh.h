// The procedural mesh builder: triangle meshes of four solids of revolution
// about the Y axis, written as face records into a caller's block, and the
// sine and cosine of an angle in the 16-bit angle unit.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

enum class ProcMeshType : int32_t {
  Cylinder = 0,    // side, top cap and bottom cap: 4N faces
  Cone = 1,        // base disc and side: 2N faces
  Sphere = 2,      // bands and caps of radius a: 2N + 4N x max(0, N/4 - 1) faces
  DoubleCone = 3,  // a lower cone down to depth d and an upper cone up to b: 2N faces
};

// The block's header; the face records follow it.
struct ProcMesh {
  rex::be<uint16_t> type;        // low 16 bits of the type argument
  rex::be<uint16_t> face_count;  // low 16 bits; untouched for an unknown type
  rex::be<float> a;              // radius
  rex::be<float> b;              // height of the top; the radius for the sphere
  rex::be<float> d;              // depth of the lower apex: -|c| when b >= 0, else +|c|
};
REX_CHECK_SIZE(ProcMesh, 16);

// One triangle: three corners, their centroid and the unit face normal, each
// with w = 1.
struct ProcMeshFace {
  Vec4 corner[3];
  Vec4 centroid;
  Vec4 normal;
};
REX_CHECK_SIZE(ProcMeshFace, 80);

// The number of faces a solid of `count` segments has (0 for an unknown type);
// the block takes 16 + 80 x that many bytes. Negative counts give the
// formula's negative value, as the builder's count field does.
int32_t ProcMeshFaceCount(int32_t type, int32_t count);

// Fills the block at `mesh` with a solid of `count` segments: radius a, top
// height b, lower depth c (double cone). Writes nothing when the matrix stack
// has no free level (logged). Leaves the current matrix and the stack depth as
// they were; a sphere leaves its band rotation in gMatrixSaved.
void MeshBuildProcedural(uint32_t mesh, int32_t type, float a, float b, int32_t count, float c);

// Sine and cosine of an angle in the 16-bit unit (65,536 a full turn; only the
// low 16 bits count), from a quarter-wave table, stored through the two guest
// addresses.
void AngleSinCos(int32_t angle, uint32_t sin_out, uint32_t cos_out);
