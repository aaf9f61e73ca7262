// The four bounds walkers of the camera fit: hierarchy drawing's walk, where
// each measured mesh widens the box by its bounding sphere (or, in the posed
// walks, by a default radius around the node) in the current matrix's space.
#include <cstddef>

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/model/hier/hier_fit.h"
#include "game/model/hier/walk_steps.h"
#include "game/model/model_log.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

using namespace qvr1::model;

// Widens the box by the circle of radius r around (x, y); a comparison with a NaN changes nothing.
void Widen(FitBox& box, float x, float y, float r) {
  if (box.min_x > x - r) box.min_x = x - r;
  if (x + r > box.max_x) box.max_x = x + r;
  if (box.min_y > y - r) box.min_y = y - r;
  if (y + r > box.max_y) box.max_y = y + r;
}

template <TreeKind kind>
struct BoundsVisit {
  uint32_t box;

  int BeginChain() const { return 0; }
  void Node(const HierNode* node, uint32_t pose, bool has_child, int /*chain*/) const {
    if (node == nullptr || node->mesh == 0 || (node->flags & kNodeFitExcluded) != 0) return;
    const uint32_t sphere = node->mesh->sphere;
    if (!kind.posed && sphere == 0) return;
    if (MatrixPush(0) == 0) {
      Log().error("camera fit: no matrix stack level for the mesh of node 0x{:08X}; not measured",
                  rex::GuestAddressOf(node));
      return;
    }
    if (IsBillboard(*node)) Billboard(*node, pose);
    // The switch walk with poses takes only a sphere with a radius.
    const bool use_sphere = sphere != 0 && !(kind.switch_tree && kind.posed && !(node->mesh->sphere->radius > 0.0f));
    rex::GuestLocal<Vec4> centre;
    float radius = 0.0f;
    if (use_sphere) {
      MatrixTransformPoint(centre.address(), sphere + offsetof(MeshSphere, centre));
      radius = node->mesh->sphere->radius;
    } else {
      MatrixGetTranslation(centre.address());
      radius = has_child ? *gFitInnerRadius : *gFitLeafRadius;
    }
    Widen(*rex::GuestPtr<FitBox>(box), centre->x, centre->y, radius);
    MatrixPop(1);
  }
};

template <TreeKind kind>
void Bounds(uint32_t first, uint32_t selection_cursor, uint32_t pose_cursor, uint32_t box) {
  WalkChain<kind>(first, selection_cursor, pose_cursor, "camera fit", BoundsVisit<kind>{box});
}

}  // namespace

void HierBoundsNodes(uint32_t first, uint32_t box) { Bounds<TreeKind{false, false}>(first, 0, 0, box); }
REX_FUNC(HierBoundsNodes);

void HierBoundsSwitch(uint32_t first, uint32_t selection_cursor, uint32_t box) {
  Bounds<TreeKind{true, false}>(first, selection_cursor, 0, box);
}
REX_FUNC(HierBoundsSwitch);

void HierBoundsNodesPosed(uint32_t first, uint32_t pose_cursor, uint32_t box) {
  Bounds<TreeKind{false, true}>(first, 0, pose_cursor, box);
}
REX_FUNC(HierBoundsNodesPosed);

void HierBoundsSwitchPosed(uint32_t first, uint32_t selection_cursor, uint32_t pose_cursor, uint32_t box) {
  Bounds<TreeKind{true, true}>(first, selection_cursor, pose_cursor, box);
}
REX_FUNC(HierBoundsSwitchPosed);
