#include "game/frontend/scene_join.h"

#include "game/frontend/hub/hub_frame.h"
#include "game/frontend/hub_screens.h"
#include "game/frontend/menu/front_menu.h"
#include "game/frontend/menu/screen_a.h"
#include "game/frontend/options/big_menu_elements.h"
#include "game/frontend/options/big_menu_frame.h"
#include "game/frontend/options/stored_settings.h"
#include "game/frontend/options_module.h"
#include "game/frontend/scene_screens.h"
#include "game/frontend/screen_g/screen_g.h"
#include "game/frontend/screen_h/screen_h.h"
#include "game/frontend/screen_j/screen_j.h"
#include "game/frontend/screen_k/screen_k.h"
#include "game/frontend/screen_p/screen_p.h"
#include "game/frontend/transition_models/transition_draw.h"
#include "game/frontend/transition_models/transition_models.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/frontend/widgets/skill_card.h"
#include "game/frontend/widgets/sprite_draw_tasks.h"
#include "game/scene/flow/records/scene_modules.h"
#include "rex/cpu/operation_table.h"

namespace {

using rex::Operation;

void JoinFrontScreens() {
  rex::WriteOperationSlots(gSceneModules->slots, {Operation<&FrontMenuLoad>(kModuleFrontMenuLoad),
                                                  Operation<&FrontMenuStart>(kModuleFrontMenuStart),
                                                  Operation<&FrontMenuRelease>(kModuleFrontMenuRelease),
                                                  Operation<&FrontMenuStateReset>(kModuleFrontMenuStateReset),
                                                  Operation<&ScreenAStart>(kModuleScreenAStart),
                                                  Operation<&ScreenJLoad>(kModuleScreenJLoad),
                                                  Operation<&ScreenJStart>(kModuleScreenJStart),
                                                  Operation<&ScreenJRelease>(kModuleScreenJRelease),
                                                  Operation<&ScreenJReset>(kModuleScreenJReset),
                                                  Operation<&ScreenKLoad>(kModuleScreenKLoad),
                                                  Operation<&ScreenKStart>(kModuleScreenKStart),
                                                  Operation<&ScreenKRelease>(kModuleScreenKRelease),
                                                  Operation<&ScreenKReset>(kModuleScreenKReset),
                                                  Operation<&ScreenHStart>(kModuleScreenHStart),
                                                  Operation<&ScreenHRelease>(kModuleScreenHRelease),
                                                  Operation<&ScreenHClose>(kModuleScreenHClose),
                                                  Operation<&ScreenHReset>(kModuleScreenHReset),
                                                  Operation<&ScreenGLoad>(kModuleScreenGLoad),
                                                  Operation<&ScreenGStart>(kModuleScreenGStart),
                                                  Operation<&ScreenGRelease>(kModuleScreenGRelease),
                                                  Operation<&ScreenGReset>(kModuleScreenGReset),
                                                  Operation<&SpriteDescDrawTask>(kModuleTexturedElementUpdate)});
}

void JoinHubScreens() {
  rex::WriteOperationSlots(
      gSceneModules->slots,
      {Operation<&HubScreenLoad>(kModuleHubScreenLoad), Operation<&HubScreenStart>(kModuleHubScreenStart),
       Operation<&HubScreenRelease>(kModuleHubScreenRelease), Operation<&HubScreenReset>(kModuleHubScreenReset),
       Operation<&HubSubScreensReset>(kModuleHubSubScreensReset), Operation<&ScreenBReset>(kModuleScreenBReset),
       Operation<&ScreenCReset>(kModuleScreenCReset), Operation<&ScreenDReset>(kModuleScreenDReset),
       Operation<&ScreenEReset>(kModuleScreenEReset)});
}

void JoinSceneScreens() {
  rex::WriteOperationSlots(
      gSceneModules->slots,
      {Operation<&ScreenPLoad>(kModuleScreenPLoad), Operation<&ScreenPStart>(kModuleScreenPStart),
       Operation<&ScreenPRelease>(kModuleScreenPRelease), Operation<&ScreenPReset>(kModuleScreenPReset),
       Operation<&SkillCardReset>(kModuleSkillCardReset), Operation<&PanelWidgetReset>(kModulePanelWidgetReset),
       Operation<&SceneFilesLoadA>(kModuleSceneFilesLoadA),
       Operation<&SceneScreenALoadEntry>(kModuleSceneScreenALoadEntry),
       Operation<&SceneScreenAStart>(kModuleSceneScreenAStart),
       Operation<&SceneScreenAStartTwin>(kModuleSceneScreenAStartTwin),
       Operation<&SceneScreenARelease>(kModuleSceneScreenARelease),
       Operation<&SceneScreenAReset>(kModuleSceneScreenAReset), Operation<&SceneScreenCReset>(kModuleSceneScreenCReset),
       Operation<&SceneFilesLoadB>(kModuleSceneFilesLoadB),
       Operation<&SceneVoiceScreenStart>(kModuleSceneVoiceScreenStart),
       Operation<&SceneScreenBRelease>(kModuleSceneScreenBRelease),
       Operation<&ModelTransitionBattleIn>(kModuleSceneFadeDraw),
       Operation<&ModelTransitionBattleOut>(kModuleBattleEndTransitionDraw)});
}

void JoinOptionsModule() {
  rex::WriteOperationSlots(
      gSceneModules->slots,
      {Operation<&PadsClearAll>(kModulePadsClearAll), Operation<&SettingsApply>(kModuleSettingsApply),
       Operation<&SettingsApplyLoaded>(kModuleSettingsApplyLoaded), Operation<&BigMenuLoad>(kModuleBigMenuLoad),
       Operation<&BigMenuStart>(kModuleBigMenuStart), Operation<&BigMenuRelease>(kModuleBigMenuRelease),
       Operation<&ScreenMLoad>(kModuleScreenMLoad), Operation<&ScreenMRelease>(kModuleScreenMRelease),
       Operation<&ScreenMPageAStart>(kModuleScreenMPageAStart), Operation<&ScreenMPageBStart>(kModuleScreenMPageBStart),
       Operation<&ScreenMPageCStart>(kModuleScreenMPageCStart), Operation<&ScreenMPageDStart>(kModuleScreenMPageDStart),
       Operation<&ScreenM2Load>(kModuleScreenM2Load), Operation<&ScreenM2Release>(kModuleScreenM2Release),
       Operation<&ScreenM3Release>(kModuleScreenM3Release), Operation<&ScreenMReset>(kModuleScreenMReset),
       Operation<&BigMenuPlayCursorSound>(kModuleMenuCursorSoundCallback)});
}

}  // namespace

void FrontendJoinSceneFlow() {
  JoinFrontScreens();
  JoinHubScreens();
  JoinSceneScreens();
  JoinOptionsModule();
}
