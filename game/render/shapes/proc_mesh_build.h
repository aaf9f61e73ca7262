// The pieces of one procedural mesh build: its vectors on the guest stack, the
// writer of its face records, and the face loops of the solids. The current
// matrix is the segment rotation about Y while the loops run.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/render/shapes/proc_mesh.h"
#include "rex/cpu/guest_stack.h"

namespace qvr1::render {

// The seeds of a build (all with w = 1) and the rim point being walked.
struct ProcMeshVectors {
  rex::GuestLocal<Vec4> rim;            // R: current rim point, from (0, 0, a)
  rex::GuestLocal<Vec4> next_rim;       // R': the rim point after it
  rex::GuestLocal<Vec4> top;            // T: (0, b, 0)
  rex::GuestLocal<Vec4> origin;         // O
  rex::GuestLocal<Vec4> side_normal;    // n
  rex::GuestLocal<Vec4> second_normal;  // m: the bottom's or the lower cone's
  rex::GuestLocal<Vec4> cap_normal;     // u: the cylinder's top cap
  rex::GuestLocal<Vec4> bottom;         // L: the double cone's lower apex, else O
};

// Writes face records one after another from the first record of a block;
// each face's centroid comes from the corners written.
class ProcMeshFaceWriter {
 public:
  explicit ProcMeshFaceWriter(uint32_t mesh);
  void Face(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t normal);
  // The face mirrored in the XZ plane: corners and normal with y negated.
  void MirroredFace(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t normal);

 private:
  uint32_t Take();
  static void WriteCentroid(uint32_t face);

  uint32_t next_;
  rex::GuestLocal<Vec4> mirror_;
};

// The cylinder, the cone and the double cone: one ring of `count` segments.
void BuildRingSolid(ProcMeshType type, int32_t count, ProcMeshVectors& v, ProcMeshFaceWriter& out);
// The sphere: bands from the equator up (each with its mirror below), then the caps.
void BuildSphere(int32_t count, float segment_angle, ProcMeshVectors& v, ProcMeshFaceWriter& out);

}  // namespace qvr1::render
