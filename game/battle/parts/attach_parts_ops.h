// The operations every attached-part state moves a chain node with: the
// node's model-space matrix under the current pose, the restoring vector
// between its current and reference rotation, its position history, the
// limited turn written back into the model's pose (and the turn that also
// moves the first child), and the push-out of a point from the part's
// collision spheres. Matrices are guest Matrix44 records; each operation
// leaves the current matrix as it found it, using the one-level save slot for
// its own work, so a caller must not hold a saved matrix across a call.
#pragma once

#include <cstdint>

#include "game/battle/parts/attach_parts_records.h"
#include "game/core/math/matrix_access.h"
#include "game/core/math/vec4_access.h"
#include "rex/cpu/guest_stack.h"

// The sphere centres a chain's links share: every link of one chain update
// tests the same body spheres under the same base, and the body's matrices do
// not move while the chain turns, so each centre is taken once and kept with
// the body node and sphere it belongs to, as host values. A cache lives for
// one base; a node of -1 marks an empty entry. The spheres a record tests by
// their mean are kept too, for the records that follow with the same sphere
// slots and definition (a part's links share them): whether they are kept,
// the slots' bytes, the definition and the model's node count they were
// resolved under, a bit for each sphere tested (its centre the entry's) and
// the radii; any entry taken anew drops them.
struct AttachPartSphereCache {
  qvr1::core::Float4 centre[kAttachPartSphereMax];
  int32_t node[kAttachPartSphereMax];
  uint32_t sphere[kAttachPartSphereMax];
  bool tested_kept;
  uint8_t tested_slots[sizeof(AttachSphereSlot) * kAttachPartSphereMax];
  uint32_t tested_def;
  int32_t tested_nodes;
  int32_t tested;
  float radius[kAttachPartSphereMax];
};
void AttachPartSphereCacheClear(AttachPartSphereCache& cache);

// The guest records a turn works in: the node's model-space matrix (the
// product sets its last element, which must not touch the model's buffers),
// and a sphere centre as it is taken.
struct AttachPartTurnScratch {
  Matrix44 model;
  Vec4 centre;
};

// The hierarchy path of the node walked last: for each level from the node up
// to the root, where its rotation is read (the pose entry's matrix, or the
// rest rotation formed once) and its offset. A path holds levels
// [first, kLevels); hier is the guest address of the node's hierarchy record,
// 0 while the path is empty; identity_exact tells whether the identity record
// held exactly the ones and zeros the one-pass walk leaves out when the path
// was formed. The pose matrices are read at every walk; the hierarchy, the
// pose entries' addresses and the identity record must not change while a
// path is kept (they do not during a chain update).
//
// A turn also forms the model-space matrix of the turned node's child in the
// same walk (child_walk, for the child whose hierarchy record is child_hier; 0
// while there is none), after it has written the node's pose: the walk of
// that child takes it, and the path moves on to the child, whose level the
// walk formed. That walk must come before any pose matrix on the child's path
// changes (a chain update turns a node, then walks its child).
struct AttachPartWalkPath {
  static constexpr int32_t kLevels = 32;  // a deeper hierarchy is walked level by level
  uint32_t instance = 0u;
  uint32_t hier = 0u;
  int32_t first = kLevels;
  bool identity_exact = false;
  uint32_t child_hier = 0u;
  const uint8_t* rotations[kLevels];
  const uint8_t* offsets[kLevels];
  alignas(16) uint8_t rest[kLevels][sizeof(Matrix44)];
  alignas(16) uint8_t child_walk[sizeof(Matrix44)];
};

// What the links of one chain update share: the sphere centres under its
// base, the guest records its turns work in (taken once, not once a turn),
// the path of the last node walked, which a walk of the same node or of its
// child takes on, and the inverse of the frame the turns last took their
// directions into (a link's turns all take the same one).
class AttachPartChainShare {
 public:
  AttachPartChainShare() { AttachPartSphereCacheClear(spheres_); }
  AttachPartTurnScratch& turn() const { return *turn_; }
  AttachPartSphereCache& spheres() { return spheres_; }
  AttachPartWalkPath& path() { return path_; }
  // The inverse of the rigid transform `frame`: formed again when the frame's
  // bytes differ from those it was last formed from.
  const qvr1::core::Float16& FrameInverse(uint32_t frame);

 private:
  rex::GuestLocal<AttachPartTurnScratch> turn_;
  AttachPartSphereCache spheres_;
  AttachPartWalkPath path_;
  bool inverse_formed_ = false;
  uint8_t inverted_frame_[sizeof(Matrix44)];
  qvr1::core::Float16 inverse_;
};

// The model-space matrix of node `node` of the instance: from the node up to
// the root, each node's pose rotation (its rest rotation without a pose entry)
// followed by its local offset.
void AttachPartNodeModelMatrix(uint32_t out, uint32_t instance, int32_t node);
// The same, the path kept in (and taken from) `path`.
void AttachPartNodeModelMatrixOn(AttachPartWalkPath& path, uint32_t out, uint32_t instance, int32_t node);
// Where the tip vector ends under the reference rotation minus where it ends
// under the current rotation, in the world frame of the parent's matrix.
void AttachPartTipDelta(uint32_t out, uint32_t record, uint32_t instance, uint32_t parent_world, uint32_t tip);
// The same as a host value.
qvr1::core::Float4 AttachPartTipDeltaOf(uint32_t record, uint32_t instance, uint32_t parent_world, uint32_t tip);
// Moves the record's position history on by the new position.
void AttachPartPointPush(uint32_t record, uint32_t position);
// Turns the node by the angles within its limits (free axes take the angle
// itself), wraps each angle to the 16-bit range, blends toward the reference
// rotation and writes the rotation into the record and the pose entry.
void AttachPartRotateNode(uint32_t record, uint32_t instance, uint32_t angles);
// The angles of the record's current rotation turned by `angles` (no limits).
void AttachPartTurnedAngles(uint32_t out, uint32_t record, uint32_t angles);
// The rotation of the angles blended toward the reference rotation, written
// into the record and the pose entry (no limits, no wrap).
void AttachPartSetRotation(uint32_t record, uint32_t instance, uint32_t angles);
// AttachPartRotateNode, then the world position of the first child record.
void AttachPartRotateNodeMove(uint32_t record, uint32_t instance, uint32_t angles, uint32_t base);
// Pushes `point` out of each collision sphere of the part that holds it by
// turning the node; 1 if any sphere held it. A sphere on a body node the model
// lacks is skipped.
int32_t AttachPartCollide(uint32_t instance, uint32_t record, uint32_t point, uint32_t base, uint32_t frame);
// The same, the centres taken from (and kept in) the share's cache of this base.
int32_t AttachPartCollideCached(uint32_t instance, uint32_t record, uint32_t point, uint32_t base, uint32_t frame,
                                AttachPartChainShare& share);
// The same, every sphere hit (above the base's height plus an offset) adding
// its push, the node turned once by their mean; the number of spheres hit.
int32_t AttachPartCollideAverage(uint32_t instance, uint32_t record, uint32_t point, uint32_t base, uint32_t frame);
int32_t AttachPartCollideAverageCached(uint32_t instance, uint32_t record, uint32_t point, uint32_t base,
                                       uint32_t frame, AttachPartChainShare& share);
// The angles of the shortest arc from direction `from` to `to` (world
// directions, taken into the local space of `frame`), scaled by the Vec4
// `gains` unless 0.
void AttachPartArcAngles(uint32_t out, uint32_t from, uint32_t to, uint32_t frame, uint32_t gains);
// Turns the node by the shortest arc from direction `from` to `to` (world
// directions, taken into the local space of `frame`), its angles scaled by
// the Vec4 `gains` unless 0, and moves the first child with it.
void AttachPartTurnBetween(AttachPartChainShare& share, uint32_t record, uint32_t instance,
                           const qvr1::core::Float4& from, const qvr1::core::Float4& to, uint32_t frame, uint32_t base,
                           uint32_t gains);
// Where the centre of sphere `sphere` on body node `node` lies under `base`.
void AttachPartSphereCentre(uint32_t out, uint32_t instance, int32_t node, uint32_t sphere, uint32_t base);
// The fighter's base matrix: its facing turn about Y, then its position.
void AttachPartFighterBase(uint32_t out, uint32_t fighter);
// The world position of model node `node` under `base` (the node's model-space
// matrix from the instance's world buffer, then the base).
void AttachPartNodeWorldPosition(uint32_t out, uint32_t instance, int32_t node, uint32_t base);
