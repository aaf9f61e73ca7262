/*
 * Works out, on each call, a rotation for an attached part's root node from the pose of other
 * nodes of the same model. Both states run one routine, which sums weighted angles over the part's
 * links and then writes the root's pose entry. The links' pose matrices are only read, so they
 * must already hold the pose that the part is to follow.
 */
#include "game/battle/parts/attach_parts_link.h"

#include "game/battle/parts/attach_parts_life.h"
#include "game/battle/parts/attach_parts_records.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

struct LinkWork {
  Matrix44 m;
  Quat q;
  rex::be<float> e[3];
  Vec4 sum;
};

void Drive(bool is_signed, uint32_t task) {
  const uint32_t instance = AttachPartPrologue(task);
  if (instance == 0u) return;
  const ModelInstance& model = InstanceAt(instance);
  const HierNode* nodes = rex::GuestPtr<ModelData>(model.model)->nodes.get();
  const AttachPartNode& root = AttachBlockAt(AttachPartTaskWorkOf(task).block).nodes[0];
  const AttachPartDef& def = AttachDefAt(root.def);
  // The matrix routines take guest addresses, so the work values live in guest memory, while the
  // running sum stays a host array.
  rex::GuestLocal<LinkWork> w;
  float sum[3] = {0.0f, 0.0f, 0.0f};
  for (int32_t k = 0; k < def.link_count && k < kAttachPartLinkMax; ++k) {
    const int32_t node = root.links[k].node;
    const uint32_t pose = node >= 0 && node < model.node_count ? uint32_t{model.pose_ptr[node]} : 0u;
    if (pose == 0u) continue;  // a link node the model lacks takes no part
    // How far the link node is turned from its rest rotation: its pose after the inverse of the rest.
    MatrixFromQuat(AttachAddress(w->m), AttachAddress(nodes[node].rotation), 0u);
    // There is one save slot, so this save must be restored before the next link or the root's own
    // save.
    MatrixSaveCurrent(AttachAddress(w->m));
    MatrixInvertOrtho(0u);
    MatrixCopy(AttachAddress(w->m), pose);
    MatrixPreMultiply(AttachAddress(w->m));
    QuatFromMatrix(AttachAddress(w->q), gMatrixCurrent.address());
    MatrixRestoreSaved();
    const uint32_t e = AttachAddress(w->e[0]);
    QuatToEuler(e, e + 4u, e + 8u, AttachAddress(w->q));
    const AttachPartLink& link = def.links[k];
    for (int axis = 0; axis < 3; ++axis) {
      const float angle = w->e[axis];
      const bool negative_side = is_signed && !(angle > 0.0f);
      const Vec4& response = link.response[axis][negative_side ? 1 : 0];
      // With a response.x of 0.5, an angle of -0.2 adds 0.5 * 0.2 = 0.1 in the signed state, but
      // -0.1 in the unsigned one.
      const float amount = negative_side ? -angle : angle;
      sum[0] += response.x * amount;
      sum[1] += response.y * amount;
      sum[2] += response.z * amount;
    }
  }
  w->sum = Vec4{sum[0], sum[1], sum[2], 0.0f};
  const uint32_t pose = model.pose_ptr[root.node];
  if (pose == 0u) return;
  PoseEntry& p = *rex::GuestPtr<PoseEntry>(pose);
  // Starting from the identity and the rest rotation, not the last pose, keeps the turn from
  // building up over calls.
  MatrixSaveCurrent(gMatrixIdentity.address());
  MatrixRotateQuat(AttachAddress(nodes[root.node].rotation), 0u);
  MatrixRotateXYZV(AttachAddress(w->sum));
  MatrixGetCurrent(AttachAddress(p.matrix));
  // The quaternion is read from the current matrix, so this must come before the restore.
  QuatFromMatrix(AttachAddress(p.rotation), gMatrixCurrent.address());
  MatrixRestoreSaved();
}

}  // namespace

void AttachPartLinkDriveState(uint32_t task) { Drive(false, task); }
REX_FUNC(AttachPartLinkDriveState);

void AttachPartLinkDriveSignedState(uint32_t task) { Drive(true, task); }
REX_FUNC(AttachPartLinkDriveSignedState);
