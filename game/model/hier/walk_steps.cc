/*
 * Carries out the steps that WalkChain strings together for each node. A cursor is the address of
 * a guest word that holds the read position, so every recursion level advances the same position.
 * A posed walk uses one pose entry per node and a switch walk one selection entry per node, in
 * walk order and for hidden nodes too; SkipNodes keeps that pairing when a chain is left out. The
 * transforms work on the current matrix.
 */
#include "game/model/hier/walk_steps.h"

#include <cstddef>

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/core/math/vec4.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/model_log.h"
#include "game/render/view/view_setup.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"

namespace qvr1::model {
namespace {}  // namespace

uint32_t TakeAt(uint32_t cursor, uint32_t step) {
  const uint32_t at = rex::Load<uint32_t>(cursor);
  rex::Store<uint32_t>(cursor, at + step);
  return at;
}

uint32_t TakePose(uint32_t pose_cursor) { return rex::Load<uint32_t>(TakeAt(pose_cursor, kPoseCursorStep)); }

uint32_t ShownNode(const SwitchNode& switch_node, int32_t selected) {
  if (selected < 0) return 0;
  // The limit is a global that SelectionFileFor sets, so that call must come first, for the same
  // file.
  if (selected >= *gSwitchAlternativeCount) {
    Log().error("switch node 0x{:08X}: selection {} lies outside its {} alternatives; hidden",
                rex::GuestAddressOf(&switch_node), selected, static_cast<int32_t>(*gSwitchAlternativeCount));
    return 0;
  }
  return switch_node.alternatives.get()[selected].node;
}

const ModelFile* SelectionFileFor(uint32_t selection, const char* user) {
  const SwitchSelection& header = *rex::GuestPtr<SwitchSelection>(selection);
  const ModelFile& file = *header.file;
  // The walk reads one entry per switch node without a bound of its own, so an unequal count would
  // pair nodes with the wrong entries.
  if (header.count != file.switch_count) {
    Log().error("{}: the selection at 0x{:08X} has {} entries for {} switch nodes", user, selection,
                static_cast<int32_t>(header.count), static_cast<int32_t>(file.switch_count));
    return nullptr;
  }
  *gSwitchAlternativeCount = file.alternative_count;
  return &file;
}

void SkipNodes(const char* walk, uint32_t first, int32_t nodes, uint32_t selection_cursor, uint32_t pose_cursor) {
  Log().error("{}: no matrix stack level for the {} nodes from 0x{:08X}; not walked", walk, nodes, first);
  const auto count = static_cast<uint32_t>(nodes);
  // Five skipped nodes move the pose cursor by 5 x 4 = 20 bytes, so the next node still finds its
  // own entry.
  if (selection_cursor != 0) TakeAt(selection_cursor, count * kSelectionCursorStep);
  if (pose_cursor != 0) TakeAt(pose_cursor, count * kPoseCursorStep);
}

void ApplyLocal(const HierNode& node, uint32_t pose) {
  if (pose != 0) {
    // The pose's translation is only an offset, so the node's own translation goes in first.
    MatrixTranslate(rex::GuestAddressOf(&node.translation));
    MatrixPreMultiply(pose + offsetof(PoseEntry, matrix));
    MatrixScale(pose + offsetof(PoseEntry, scale));
  } else {
    // Without a pose the node's own rotation and translation apply, with no scale.
    MatrixRotateQuat(rex::GuestAddressOf(&node.rotation), rex::GuestAddressOf(&node.translation));
  }
}

void Billboard(const HierNode& node, uint32_t pose) {
  rex::GuestLocal<Vec4> position;
  rex::GuestLocal<Vec4> facing;
  // The position must be saved before the view matrix replaces the current matrix.
  MatrixGetTranslation(position.address());
  MatrixSetCurrent(gViewMatrix.address());
  if ((node.flags & kNodeBillboardCamera) != 0) {
    // In view space the camera is the origin, so the negated position points from the node to the
    // camera.
    MatrixTransformPoint(facing.address(), position.address());
    VecNegate(facing.address());
  } else {
    *facing = {0.0f, 0.0f, 1.0f, 1.0f};
  }
  // The inverted view matrix takes the direction from view space back to world space.
  MatrixInvertOrtho(0);
  MatrixTransformVector(facing.address(), facing.address());
  facing->y = 0.0f;
  const float length = VecNormalize(facing.address());
  // A direction that is purely vertical gives no heading; the current matrix, by now the inverted
  // view, is replaced from the stack.
  if (length == 0.0f) {
    MatrixCopyTop(0);
    return;
  }
  // A heading of dx = 0, dz = 1 gives the identity rotation; dx = 1, dz = 0 gives a quarter turn.
  const float dx = facing->x;
  const float dz = facing->z;
  const Vec4 p = *position;
  *gMatrixCurrent = {{dz, 0.0f, -dx, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, dx, 0.0f, dz, 0.0f, p.x, p.y, p.z, p.w}};
  // The matrix was rebuilt as a bare rotation and position, which dropped the scale ApplyLocal had
  // put in.
  if (pose != 0) MatrixScale(pose + offsetof(PoseEntry, scale));
}

}  // namespace qvr1::model
