/*
 * Appends face records behind the block's header, copying corners and normal into each record so
 * that the caller can go on turning the same vectors for the next face.
 */
#include "game/core/math/vec4.h"
#include "game/core/math/vec4_access.h"
#include "game/render/shapes/proc_mesh_build.h"

namespace qvr1::render {

namespace {

constexpr float kOneThird = 1.0f / 3.0f;

}  // namespace

ProcMeshFaceWriter::ProcMeshFaceWriter(uint32_t mesh) : next_(mesh + sizeof(ProcMesh)) {
  core::StoreVec(mirror_.address(), {1.0f, -1.0f, 1.0f, 1.0f});
}

uint32_t ProcMeshFaceWriter::Take() {
  const uint32_t face = next_;
  next_ += sizeof(ProcMeshFace);
  return face;
}

// Reads the corners back from the record, so all three must be stored first; a mirrored face thus
// gets a mirrored centroid.
void ProcMeshFaceWriter::WriteCentroid(uint32_t face) {
  const uint32_t centroid = face + offsetof(ProcMeshFace, centroid);
  VecAddTo(centroid, face, face + sizeof(Vec4));
  VecAdd(centroid, face + 2 * sizeof(Vec4));
  VecScaleTo(centroid, centroid, kOneThird);
}

void ProcMeshFaceWriter::Face(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t normal) {
  const uint32_t face = Take();
  VecCopy(face, c0);
  VecCopy(face + sizeof(Vec4), c1);
  VecCopy(face + 2 * sizeof(Vec4), c2);
  WriteCentroid(face);
  VecCopy(face + offsetof(ProcMeshFace, normal), normal);
}

// Corners keep their order, so the mirrored triangle winds the opposite way from its source, while
// its normal is reflected along with it.
void ProcMeshFaceWriter::MirroredFace(uint32_t c0, uint32_t c1, uint32_t c2, uint32_t normal) {
  const uint32_t face = Take();
  const uint32_t mirror = mirror_.address();
  Vec4MulTo(face, c0, mirror);
  Vec4MulTo(face + sizeof(Vec4), c1, mirror);
  Vec4MulTo(face + 2 * sizeof(Vec4), c2, mirror);
  WriteCentroid(face);
  Vec4MulTo(face + offsetof(ProcMeshFace, normal), normal, mirror);
}

}  // namespace qvr1::render
