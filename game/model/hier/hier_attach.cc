/*
 * Reports where an instance's mesh nodes stand in model space to the objects attached to them.
 * HierUpdateAttachments starts from the identity matrix, looks up an object and calls its begin
 * operation; HierAttachWalk then goes down the tree, and the end operation closes the update. All
 * levels of the recursion work on the current matrix and on one shared pose cursor, so the
 * visiting order decides which pose a node gets. HierDefaultPoseInit has to run first, because
 * mesh nodes without a pose read the default one.
 */
#include "game/model/hier/hier_attach.h"

#include <cstddef>

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/model/data/model_file.h"
#include "game/model/hier/node_chain.h"
#include "game/model/hier/walk_steps.h"
#include "game/model/model_log.h"
#include "game/platform/renderer/render_buffer.h"
#include "game/platform/system/system_object.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(PoseEntry, gDefaultNodePose);

// The attached object of meshes whose mesh buffer the preparation made is the buffer's matrix ring.
static_assert(kAttachedBegin == kRingLock && kAttachedEnd == kRingUnlock);

namespace {

using namespace qvr1::model;

// The attachment record of an extension [MeshAttachment] and its object [AttachedObject].
uint32_t AttachmentOf(const ModelMeshData& extension) { return extension.geometry; }
// The attachment is read through the ModelGeometry layout, with the object's address in
// second_stream; the attachment must not be 0.
uint32_t ObjectOf(uint32_t attachment) { return rex::GuestPtr<ModelGeometry>(attachment)->second_stream; }

// Hands the object this mesh node's frame: an update of its member when the
// mesh's id is in the member list (the first entry that holds it), then a
// whole update when the list starts with kAttachedWholeMember. An extension
// with members but no object is skipped (logged).
void UpdateObject(const HierNode& node, const NodeMesh& mesh, uint32_t pose, uint32_t frame, uint32_t rotation) {
  const ModelMeshData& extension = *mesh.extension;
  const uint32_t count = extension.member_count;
  if (count == 0) return;
  const uint32_t attachment = AttachmentOf(extension);
  const uint32_t object = attachment != 0 ? ObjectOf(attachment) : 0;
  if (object == 0) {
    Log().error("attachment walk: node 0x{:08X} has {} members but no attached object; skipped",
                rex::GuestAddressOf(&node), count);
    return;
  }
  const uint32_t renderer = PlatformRenderer();
  for (uint32_t i = 0; i < count; ++i) {
    // The object gets the index in the list, not the id: with members {7, 9, 9} and mesh id 9 it
    // is told index 1, and the second 9 is never reached.
    if (rex::Load<uint32_t>(extension.members + 4 * i) != mesh.id) continue;
    rex::GuestVirtualCall(object, kAttachedUpdateMember, renderer, i, frame + offsetof(Matrix44, m[12]),
                          rex::GuestAddressOf(&node), pose + offsetof(PoseEntry, rotation), rotation);
    break;
  }
  // Entry 0 exists here because a count of 0 has already returned. This test does not depend on a
  // match above, so one mesh can cause both updates.
  if (rex::Load<uint32_t>(extension.members) == kAttachedWholeMember) {
    rex::GuestVirtualCall(object, kAttachedUpdateWhole, renderer, 0u);
  }
}

// A mesh node: placed at its translation plus the pose's, its frame handed
// to the attached object, then only the pose matrix's rotation and the pose's scale.
void MeshNode(const HierNode& node, uint32_t pose) {
  // Replaced before any use, since the field addresses below are computed from `pose` and need a
  // real entry.
  if (pose == 0) pose = gDefaultNodePose.address();
  const PoseEntry& p = *rex::GuestPtr<PoseEntry>(pose);
  rex::GuestLocal<Vec4> offset;
  *offset = {node.translation.x + p.translation.x, node.translation.y + p.translation.y,
             node.translation.z + p.translation.z, 1.0f};
  MatrixTranslate(offset.address());
  // This overwrites the save slot at each mesh node; the drawing entry points put the view matrix
  // there again before they walk.
  MatrixSaveCurrent(0);
  rex::GuestLocal<Matrix44> frame;
  rex::GuestLocal<Quat> rotation;
  // Read before the pose's rotation and scale go in: the object gets the frame with the ancestors'
  // transforms and this node's translation, and the node's own rotation separately from the pose.
  MatrixGetCurrent(frame.address());
  QuatFromMatrix(rotation.address(), frame.address());
  if (node.mesh->extension != 0) {
    UpdateObject(node, *node.mesh, pose, frame.address(), rotation.address());
  } else {
    Log().error("attachment walk: the mesh of node 0x{:08X} has no extension", rex::GuestAddressOf(&node));
  }
  // The translation went in with the offset above, so only the rotation is taken here. Both steps
  // act on the current matrix that the children inherit.
  MatrixMultiplyRotTrans(pose + offsetof(PoseEntry, matrix), 0);
  MatrixScale(pose + offsetof(PoseEntry, scale));
}

}  // namespace

void HierDefaultPoseInit() {
  PoseEntry& pose = *gDefaultNodePose;
  pose = PoseEntry{};
  MatrixIdentity(rex::GuestAddressOf(&pose.matrix));
  pose.rotation = {0.0f, 0.0f, 0.0f, 1.0f};
  pose.translation = {0.0f, 0.0f, 0.0f, 1.0f};
  pose.scale = {1.0f, 1.0f, 1.0f, 1.0f};
}
REX_FUNC(HierDefaultPoseInit);

// Goes depth first, a node's own mesh before its children and those before its next sibling. A 0
// from the children moves the search on to that sibling.
uint32_t HierFindAttachment(uint32_t first) {
  for (uint32_t address = first; address != 0; address = rex::GuestPtr<HierNode>(address)->sibling) {
    const HierNode& node = *rex::GuestPtr<HierNode>(address);
    if (node.mesh != 0 && node.mesh->extension != 0) {
      const uint32_t attachment = AttachmentOf(*node.mesh->extension);
      if (attachment != 0) return ObjectOf(attachment);
    }
    if (node.child != 0) {
      const uint32_t found = HierFindAttachment(node.child);
      if (found != 0) return found;
    }
  }
  return 0;
}
REX_FUNC(HierFindAttachment);

void HierAttachWalk(uint32_t first, uint32_t pose_cursor) {
  // Without a stack level the chain is not walked, but its node count and the cursor are still
  // passed on, as later chains read their poses from the same word.
  if (MatrixPush(0) == 0) return SkipNodes("attachment walk", first, NodeChainCount<HierNode>(first), 0, pose_cursor);
  for (uint32_t address = first; address != 0;) {
    const HierNode& node = *rex::GuestPtr<HierNode>(address);
    // Taken once per node, with or without a mesh, and before the children: for A with child B and
    // sibling C the poses are read in the order A, B, C.
    const uint32_t pose = TakePose(pose_cursor);
    if (node.mesh != 0) {
      MeshNode(node, pose);
    } else {
      ApplyLocal(node, pose);
    }
    if (node.child != 0) HierAttachWalk(node.child, pose_cursor);
    address = node.sibling;
    // Brings back the parent's matrix for the next sibling. It also runs after the last one, so
    // the level can then be dropped without restoring anything.
    MatrixCopyTop(0);
  }
  MatrixStackDiscard(1);
}
REX_FUNC(HierAttachWalk);

void HierUpdateAttachments(uint32_t instance_address) {
  const ModelInstance& instance = InstanceAt(instance_address);
  if (MatrixPush(gMatrixIdentity.address()) == 0) {
    Log().error("HierUpdateAttachments: no matrix stack level for the instance at 0x{:08X}", instance_address);
    return;
  }
  const uint32_t model =
      instance.selection != 0 ? ModelFileData(*instance.selection->file) : static_cast<uint32_t>(instance.model);
  const uint32_t root = rex::GuestPtr<ModelData>(model)->nodes;
  const uint32_t object = HierFindAttachment(root);
  // For a matrix ring, begin and end are its lock and unlock, so no return may come between this
  // call and the one after the walk.
  if (object != 0) rex::GuestVirtualCall(object, kAttachedBegin);
  rex::GuestLocal<rex::be<uint32_t>> pose_cursor;
  *pose_cursor = rex::GuestAddressOf(&instance.pose_ptr[0]);
  HierAttachWalk(root, pose_cursor.address());
  if (object != 0) rex::GuestVirtualCall(object, kAttachedEnd);
  MatrixPop(1);
}
REX_FUNC(HierUpdateAttachments);
