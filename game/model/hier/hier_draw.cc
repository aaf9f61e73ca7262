// The entry points of hierarchy drawing: the view matrix goes to the matrix
// save slot, the tree is checked, and the walker of its kind runs.
#include "game/model/hier/hier_draw.h"

#include "game/core/math/matrix_stack.h"
#include "game/model/constants.h"
#include "game/model/data/model_check.h"
#include "game/model/data/model_file.h"
#include "game/model/hier/hier_attach.h"
#include "game/model/hier/walk_steps.h"
#include "game/model/instance/model_instance.h"
#include "game/model/model_log.h"
#include "game/render/view/view_setup.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The current matrix stays; the view matrix goes to the save slot.
void ViewToSaveSlot() {
  // The first call saves the current matrix and makes the view matrix current; the swap then
  // exchanges the two. Without the swap the tree would be walked on the view matrix.
  MatrixSaveCurrent(gViewMatrix.address());
  MatrixSwapSaved();
}

}  // namespace

void HierDrawDataInit() {
  *gSwitchCullEnable = qvr1::model::kSwitchCullInitial;
  HierDefaultPoseInit();
}

void HierDrawA(uint32_t root) {
  // Checked first, so a refused tree leaves the save slot as it was.
  if (!NodeTreeAccepted(root, "HierDrawA")) return;
  ViewToSaveSlot();
  HierDrawNodes(root);
}

void HierDrawB(uint32_t selection) {
  const ModelFile* file = qvr1::model::SelectionFileFor(selection, "HierDrawB");
  if (file == nullptr) return;
  ViewToSaveSlot();
  // The word lives on the guest stack because the walkers take its address and advance it through
  // the recursion; each draw starts again at the selection's first entry.
  rex::GuestLocal<rex::be<uint32_t>> cursor;
  *cursor = rex::GuestAddressOf(SwitchSelectionEntries(selection));
  HierDrawSwitch(qvr1::model::SwitchRootOf(*file), cursor.address());
}

void HierDrawC(uint32_t instance_address) {
  const ModelInstance& instance = InstanceAt(instance_address);
  const ModelFile* file = nullptr;
  if (instance.selection != 0) {
    file = qvr1::model::SelectionFileFor(instance.selection, "HierDrawC");
    if (file == nullptr) return;
  }
  // Pushed only after the selection has been accepted, so the early return above has no level to
  // pop. From here on, the path must reach the MatrixPop at the end.
  if (MatrixPush(0) == 0) {
    qvr1::model::Log().error("HierDrawC: no matrix stack level for the instance at 0x{:08X}", instance_address);
    return;
  }
  ViewToSaveSlot();
  rex::GuestLocal<rex::be<uint32_t>> pose_cursor;
  *pose_cursor = rex::GuestAddressOf(&instance.pose_ptr[0]);
  // Both branches read the same pose cursor; only the switch tree needs a second one for the
  // selection's entries.
  if (file != nullptr) {
    rex::GuestLocal<rex::be<uint32_t>> selection_cursor;
    *selection_cursor = rex::GuestAddressOf(SwitchSelectionEntries(instance.selection));
    HierDrawSwitchPosed(qvr1::model::SwitchRootOf(*file), selection_cursor.address(), pose_cursor.address());
  } else {
    HierDrawNodesPosed(instance.model->nodes, pose_cursor.address());
  }
  MatrixPop(1);
}

REX_FUNC(HierDrawDataInit);
REX_FUNC(HierDrawA);
REX_FUNC(HierDrawB);
REX_FUNC(HierDrawC);
