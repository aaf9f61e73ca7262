/*
 * Connects the UI to the scene flow by writing guest functions into two operation tables, the
 * flow's module slots and the view pass links. Opening and closing a dialog and starting a
 * transition go through small wrappers that forward to ScreenCalls(); the other entries name their
 * function directly. UiJoinSceneFlow has to run before the flow calls through these slots.
 */
#include "game/ui/scene_join.h"

#include "game/model/hier/hier_attach.h"
#include "game/render/state/light_set.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/draw_list/positioned_draw.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "game/ui/screen_service.h"
#include "game/ui/transition/loading_indicator.h"
#include "game/ui/transition/transition.h"
#include "game/ui/view/view_pass.h"
#include "game/ui/view/view_pass_calls.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"

namespace {

// The flow's transition and dialog entries: each reaches the screen service, so that the flow's covers,
// uncovers and dialogs take the screens' one route (and a test's double hears them).
void SceneTransitionStartCover(int32_t type, uint32_t done, uint32_t drawing) {
  ScreenCalls().TransitionStartCover(type, done, drawing);
}
void SceneTransitionStartUncover(int32_t type, uint32_t done, uint32_t drawing) {
  ScreenCalls().TransitionStartUncover(type, done, drawing);
}
// Unlike the plain cover, this form takes no done argument, so its caller hands over nothing to be
// called at the end.
void SceneTransitionStartCoverSound(int32_t type, uint32_t drawing) {
  ScreenCalls().TransitionStartCoverSound(type, drawing);
}
void SceneTransitionStartUncoverFull(int32_t type, uint32_t drawing) {
  ScreenCalls().TransitionStartUncoverFull(type, drawing);
}
void SceneDialogClose() { ScreenCalls().DialogClose(); }
int32_t SceneDialogOpenForScreen(int32_t kind, uint32_t sheet_a, uint32_t sheet_b, uint32_t target, int32_t question) {
  // The flow supplies only the kind, the two sheets, the target and the question; the five
  // arguments between sheet_b and target are fixed at 0. The result of DialogOpen is passed back
  // unchanged.
  return ScreenCalls().DialogOpen(kind, sheet_a, sheet_b, 0, 0u, 0u, 0u, 0u, target, question);
}

}  // namespace

// The wrappers are local to this file, so they are registered here. A new one needs its line here
// and its slot in the table below.
REX_FUNC(SceneTransitionStartCover);
REX_FUNC(SceneTransitionStartUncover);
REX_FUNC(SceneTransitionStartCoverSound);
REX_FUNC(SceneTransitionStartUncoverFull);
REX_FUNC(SceneDialogClose);
REX_FUNC(SceneDialogOpenForScreen);

void UiJoinSceneFlow() {
  using rex::Operation;
  // Each function is paired with its slot by the constant beside it, not by its place in the list.
  // DialogReset, DialogOutcome and TransitionDrawA are entered directly, so a replaced screen
  // service does not see those calls. A function's parameters must match what the flow passes
  // through that slot.
  rex::WriteOperationSlots(gSceneModules->slots,
                           {Operation<&ScreenTransitionInit>(kModuleScreenTransitionInit),
                            Operation<&ScreenTransitionReset>(kModuleScreenTransitionReset),
                            Operation<&SceneTransitionStartCover>(kModuleTransitionStartCover),
                            Operation<&SceneTransitionStartUncover>(kModuleTransitionStartUncover),
                            Operation<&SceneTransitionStartCoverSound>(kModuleTransitionStartCoverSound),
                            Operation<&TransitionDrawA>(kModuleTransitionDrawA),
                            Operation<&DialogReset>(kModuleDialogReset),
                            Operation<&SceneDialogClose>(kModuleDialogClose),
                            Operation<&SceneDialogOpenForScreen>(kModuleDialogOpenForScreen),
                            Operation<&DialogOutcome>(kModuleDialogOutcome),
                            Operation<&SceneTransitionStartUncoverFull>(kModuleTransitionStartUncoverFull),
                            Operation<&SpriteSheetRelocate>(kModuleSpriteSheetRelocate),
                            Operation<&DrawListAdd>(kModuleDrawListAdd),
                            Operation<&DrawListClear>(kModuleDrawListClear),
                            Operation<&DrawListDraw>(kModuleDrawListDraw),
                            Operation<&DrawListPositionedDraw>(kModuleDrawListPositionedDraw),
                            Operation<&ViewSetTarget>(kModuleViewSetTarget),
                            Operation<&ViewTargetReset>(kModuleViewTargetReset),
                            Operation<&ViewParamBlockCreate>(kModuleViewParamBlockCreate),
                            Operation<&ViewRender3D>(kModuleViewRender3D)});
  // A separate table with its own slot constants. The slot kLinkHierDrawD receives
  // HierUpdateAttachments, so search by the constant as well as by the function name when tracing
  // a call.
  rex::WriteOperationSlots(gViewPassLinks->slots, {Operation<&LightSetApply>(kLinkLightSetApply),
                                                   Operation<&HierUpdateAttachments>(kLinkHierDrawD)});
}
