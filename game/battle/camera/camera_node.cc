/*
 * Keeps the camera nodes in one doubly linked list per kind, linked by guest addresses with 0 as
 * the end mark. Creation takes a block from the node pool, zeroes it and appends it; removal runs
 * the node's callback, unlinks it and hands the block back. The functions share gCameraNodeLists,
 * whose first, last and count must change together with the links in the nodes.
 */
#include "game/battle/camera/camera_node.h"

#include <cstring>

#include "game/battle/state/node_pool.h"
#include "game/core/math/quaternion.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(CameraNodeLists, gCameraNodeLists);

namespace {

constexpr uint16_t kCameraNodeOrientKept = kCameraNodeKeepMatrix | kCameraNodeFaceCamera;

void CameraNodeAppend(uint32_t node, int32_t kind) {
  CameraNodeList& list = CameraNodeListOf(kind);
  CameraNode& n = CameraNodeAt(node);
  n.prev = list.last;
  n.next = 0u;
  if (list.last == 0u) {
    list.first = node;
  } else {
    CameraNodeAt(list.last).next = node;
  }
  list.last = node;
  list.count = list.count + 1;
}

// Walks a list from first to last, reading each node's next before `visit` sees it.
template <typename Visit>
void CameraNodeWalk(int32_t kind, Visit visit) {
  for (uint32_t node = CameraNodeListOf(kind).first; node != 0u;) {
    const uint32_t next = CameraNodeAt(node).next;
    visit(node);
    node = next;
  }
}

}  // namespace

uint32_t CameraNodeCreate(int32_t kind) {
  const uint32_t node = NodePoolAlloc();
  if (node == 0u) return 0u;
  // The block is cleared before use, so callbacks, key, flags and age start at 0 and a caller sets
  // only what differs.
  std::memset(rex::GuestPtr<uint8_t>(node), 0, sizeof(CameraNode));
  CameraNodeAt(node).kind = static_cast<int16_t>(kind);
  CameraNodeAppend(node, kind);
  return node;
}

uint32_t CameraNodeClone(uint32_t source) {
  const uint32_t node = CameraNodeCreate(CameraNodeAt(source).kind);
  if (node == 0u) return 0u;
  CameraNode& n = CameraNodeAt(node);
  // The links are set aside because the copy of the whole node overwrites them with the source's,
  // which would tie the new node into the source's place. Callbacks, key and age are carried over.
  const uint32_t prev = n.prev;
  const uint32_t next = n.next;
  std::memcpy(&n, &CameraNodeAt(source), sizeof(CameraNode));
  n.prev = prev;
  n.next = next;
  return node;
}

void CameraNodeRemove(uint32_t node) {
  if (const uint32_t on_remove = CameraNodeAt(node).on_remove; on_remove != 0u) rex::GuestCall(on_remove, node);
  // The links are read only after the callback, which may have appended nodes: if this node was
  // last, its next is then no longer 0.
  const CameraNode& n = CameraNodeAt(node);
  CameraNodeList& list = CameraNodeListOf(n.kind);
  if (n.prev != 0u) {
    CameraNodeAt(n.prev).next = n.next;
  } else {
    list.first = n.next;
  }
  if (n.next != 0u) {
    CameraNodeAt(n.next).prev = n.prev;
  } else {
    list.last = n.prev;
  }
  NodePoolFree(node);
  list.count = list.count - 1;
}

void CameraNodeRemoveByKey(int32_t key) {
  for (int32_t kind = 0; kind < kCameraNodeKinds; ++kind) {
    for (uint32_t node = CameraNodeListOf(kind).first; node != 0u;) {
      const CameraNode& n = CameraNodeAt(node);
      // Read before the removal, since the block goes back to the pool there.
      uint32_t next = n.next;
      if (n.key == static_cast<int16_t>(key)) {
        const uint32_t prev = n.prev;
        CameraNodeRemove(node);
        // Nodes the on-remove callback appended behind the last node follow its old neighbour.
        if (next == 0u) next = prev == 0u ? uint32_t{CameraNodeListOf(kind).first} : uint32_t{CameraNodeAt(prev).next};
      }
      node = next;
    }
  }
}

void CameraNodeOrient(uint32_t node) {
  CameraNode& n = CameraNodeAt(node);
  // Sprites and streaks return here untouched, so callers may pass a node of any kind.
  if (n.kind != kCameraDiscKind || (n.flags & kCameraNodeOrientKept) != 0) return;
  rex::GuestLocal<Vec4> forward;
  *forward = Vec4{0.0f, 0.0f, 1.0f, 1.0f};
  rex::GuestLocal<Quat> turn;
  QuatFromTwoVectors(turn.address(), forward.address(), rex::GuestAddressOf(&n.disc.facing));
  MatrixFromQuat(rex::GuestAddressOf(&n.disc.orientation), turn.address(), 0u);
}

void CameraNodeFreeAll() {
  for (int32_t kind = 0; kind < kCameraNodeKinds; ++kind) CameraNodeWalk(kind, NodePoolFree);
  CameraNodeListsClear();
}

void CameraNodeListsClear() {
  for (CameraNodeList& list : gCameraNodeLists->kinds) list = CameraNodeList{};
}

REX_FUNC(CameraNodeCreate);
REX_FUNC(CameraNodeClone);
REX_FUNC(CameraNodeRemove);
REX_FUNC(CameraNodeRemoveByKey);
REX_FUNC(CameraNodeOrient);
REX_FUNC(CameraNodeFreeAll);
