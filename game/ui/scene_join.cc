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
                           {SceneModuleSlot<kModuleScreenTransitionInit, &ScreenTransitionInit>(),
                            SceneModuleSlot<kModuleScreenTransitionReset, &ScreenTransitionReset>(),
                            SceneModuleSlot<kModuleTransitionStartCover, &TransitionStartCover>(),
                            SceneModuleSlot<kModuleTransitionStartUncover, &TransitionStartUncover>(),
                            SceneModuleSlot<kModuleTransitionStartCoverSound, &TransitionStartCoverSound>(),
                            SceneModuleSlot<kModuleTransitionDrawA, &TransitionDrawA>(),
                            SceneModuleSlot<kModuleDialogReset, &DialogReset>(),
                            SceneModuleSlot<kModuleDialogClose, &DialogClose>(),
                            SceneModuleSlot<kModuleDialogOpenForScreen, &DialogOpenForScreen>(),
                            SceneModuleSlot<kModuleDialogOutcome, &DialogOutcome>(),
                            SceneModuleSlot<kModuleTransitionStartUncoverFull, &TransitionStartUncoverFull>(),
                            SceneModuleSlot<kModuleSpriteSheetRelocate, &SpriteSheetRelocate>(),
                            SceneModuleSlot<kModuleDrawListAdd, &DrawListAdd>(),
                            SceneModuleSlot<kModuleDrawListClear, &DrawListClear>(),
                            SceneModuleSlot<kModuleDrawListDraw, &DrawListDraw>(),
                            SceneModuleSlot<kModuleDrawListPositionedDraw, &DrawListPositionedDraw>(),
                            SceneModuleSlot<kModuleViewSetTarget, &ViewSetTarget>(),
                            SceneModuleSlot<kModuleViewTargetReset, &ViewTargetReset>(),
                            SceneModuleSlot<kModuleViewParamBlockCreate, &ViewParamBlockCreate>(),
                            SceneModuleSlot<kModuleViewRender3D, &ViewRender3D>()});
  rex::WriteOperationSlots(gViewPassLinks->slots, {Operation<&LightSetApply>(kLinkLightSetApply),
                                                   Operation<&HierUpdateAttachments>(kLinkHierDrawD)});
}
