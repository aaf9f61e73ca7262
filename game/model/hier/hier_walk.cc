// The four walkers of hierarchy drawing. They share one algorithm and differ
// in the records they walk (nodes or switch nodes), whether the local
// transform may come from a pose, whether switch trees are culled, and
// whether the node-draw filter is asked.
#include <type_traits>

#include "game/core/math/matrix_stack.h"
#include "game/core/math/matrix_transform.h"
#include "game/core/math/quaternion.h"
#include "game/core/math/vec4.h"
#include "game/model/data/model_file.h"
#include "game/model/draw/mesh_draw.h"
#include "game/model/hier/hier_draw.h"
#include "game/model/hier/node_chain.h"
#include "game/model/hier/walk_steps.h"
#include "game/model/instance/model_instance.h"
#include "game/model/model_log.h"
#include "game/render/state/draw_setup.h"
#include "game/render/view/view_frustum_queries.h"
#include "game/render/view/view_setup.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(uint8_t, gSwitchCullEnable);
REX_GLOBAL(rex::be<int32_t>, gSwitchAlternativeCount);

namespace {

using namespace qvr1::model;

// 1 when the mesh's bounding sphere lies wholly outside the view volume.
bool Culled(const NodeMesh& mesh) {
  if (mesh.sphere == 0 || mesh.sphere->radius == 0.0f) return false;
  rex::GuestLocal<Vec4> centre;
  MatrixTransformPoint(centre.address(), rex::GuestAddressOf(&mesh.sphere->centre));
  MatrixSwapSaved();
  MatrixTransformPoint(centre.address(), centre.address());
  MatrixSwapSaved();
  return ViewSphereCulled(0, centre.address(), mesh.sphere->radius) != 0;
}

struct WalkRules {
  bool switch_tree;  // SwitchNode records with a selection cursor
  bool posed;        // a pose cursor
  bool filtered;     // the node-draw filter is asked
};

// Draws each shown mesh that has batches: turned when a billboard, unless
// culled or refused by the node-draw filter (read once per chain).
template <WalkRules rules>
struct DrawVisit {
  uint32_t BeginChain() const {
    return rules.filtered ? static_cast<uint32_t>(gDrawHookTable->hooks[kDrawHookNodeFilter]) : 0;
  }
  void Node(const HierNode* node, uint32_t pose, bool /*has_child*/, uint32_t filter) const {
    if (node == nullptr || node->mesh == 0 || node->mesh->batches == 0) return;
    if (MatrixPush(0) == 0) {
      Log().error("hierarchy drawing: no matrix stack level for the mesh of node 0x{:08X}; not drawn",
                  rex::GuestAddressOf(node));
      return;
    }
    if (IsBillboard(*node)) Billboard(*node, pose);
    const bool culls = !rules.switch_tree || *gSwitchCullEnable != 0;
    const uint32_t node_address = rex::GuestAddressOf(node);
    if (!(culls && Culled(*node->mesh)) && !(filter != 0 && rex::GuestCall<int32_t>(filter, node_address) != 0)) {
      MeshDraw(node->mesh);
    }
    MatrixPop(1);
  }
};

template <WalkRules rules>
void Walk(uint32_t first, uint32_t selection_cursor, uint32_t pose_cursor) {
  WalkChain<TreeKind{rules.switch_tree, rules.posed}>(first, selection_cursor, pose_cursor, "hierarchy drawing",
                                                      DrawVisit<rules>{});
}

constexpr WalkRules kNodes{false, false, true};
constexpr WalkRules kNodesPosed{false, true, false};
constexpr WalkRules kSwitch{true, false, true};
constexpr WalkRules kSwitchPosed{true, true, true};

}  // namespace

void HierDrawNodes(uint32_t first) { Walk<kNodes>(first, 0, 0); }
void HierDrawNodesPosed(uint32_t first, uint32_t pose_cursor) { Walk<kNodesPosed>(first, 0, pose_cursor); }
void HierDrawSwitch(uint32_t first, uint32_t selection_cursor) { Walk<kSwitch>(first, selection_cursor, 0); }
void HierDrawSwitchPosed(uint32_t first, uint32_t selection_cursor, uint32_t pose_cursor) {
  Walk<kSwitchPosed>(first, selection_cursor, pose_cursor);
}

REX_FUNC(HierDrawNodes);
REX_FUNC(HierDrawNodesPosed);
REX_FUNC(HierDrawSwitch);
REX_FUNC(HierDrawSwitchPosed);
