#include "game/ui/scene_join.h"

#include "game/model/hier/hier_attach.h"
#include "game/render/state/light_set.h"
#include "game/scene/flow/records/scene_modules.h"
#include "game/ui/dialog/dialog.h"
#include "game/ui/draw_list/draw_list.h"
#include "game/ui/draw_list/positioned_draw.h"
#include "game/ui/draw_list/sprite_sheet.h"
#include "game/ui/transition/loading_indicator.h"
#include "game/ui/transition/transition.h"
#include "game/ui/view/view_pass.h"
#include "game/ui/view/view_pass_calls.h"
#include "rex/cpu/operation_table.h"

void UiJoinSceneFlow() {
  using rex::Operation;
  rex::WriteOperationSlots(gSceneModules->slots,
                           {Operation<&ScreenTransitionInit>(kModuleScreenTransitionInit),
                            Operation<&ScreenTransitionReset>(kModuleScreenTransitionReset),
                            Operation<&TransitionStartCover>(kModuleTransitionStartCover),
                            Operation<&TransitionStartUncover>(kModuleTransitionStartUncover),
                            Operation<&TransitionStartCoverSound>(kModuleTransitionStartCoverSound),
                            Operation<&TransitionDrawA>(kModuleTransitionDrawA),
                            Operation<&DialogReset>(kModuleDialogReset),
                            Operation<&DialogClose>(kModuleDialogClose),
                            Operation<&DialogOpenForScreen>(kModuleDialogOpenForScreen),
                            Operation<&DialogOutcome>(kModuleDialogOutcome),
                            Operation<&TransitionStartUncoverFull>(kModuleTransitionStartUncoverFull),
                            Operation<&SpriteSheetRelocate>(kModuleSpriteSheetRelocate),
                            Operation<&DrawListAdd>(kModuleDrawListAdd),
                            Operation<&DrawListClear>(kModuleDrawListClear),
                            Operation<&DrawListDraw>(kModuleDrawListDraw),
                            Operation<&DrawListPositionedDraw>(kModuleDrawListPositionedDraw),
                            Operation<&ViewSetTarget>(kModuleViewSetTarget),
                            Operation<&ViewTargetReset>(kModuleViewTargetReset),
                            Operation<&ViewParamBlockCreate>(kModuleViewParamBlockCreate),
                            Operation<&ViewRender3D>(kModuleViewRender3D)});
  rex::WriteOperationSlots(gViewPassLinks->slots, {Operation<&LightSetApply>(kLinkLightSetApply),
                                                   Operation<&HierUpdateAttachments>(kLinkHierDrawD)});
}
