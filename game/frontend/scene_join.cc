#include "game/frontend/scene_join.h"

#include "game/frontend/front_screens.h"
#include "game/frontend/options_module.h"
#include "game/scene/flow/scene_modules.h"
#include "rex/cpu/operation_table.h"

void FrontendJoinSceneFlow() {
  using rex::Operation;
  rex::WriteOperationSlots(gSceneModules->slots,
                           {
                            Operation<&FrontMenuStart>(kModuleFrontMenuStart),
                            Operation<&FrontMenuStateReset>(kModuleFrontMenuStateReset),
                            Operation<&ScreenAStart>(kModuleScreenAStart),
                            Operation<&ScreenJLoad>(kModuleScreenJLoad),
                            Operation<&ScreenJStart>(kModuleScreenJStart),
                            Operation<&ScreenJReset>(kModuleScreenJReset),
                            Operation<&ScreenKLoad>(kModuleScreenKLoad),
                            Operation<&ScreenKStart>(kModuleScreenKStart),
                            Operation<&ScreenKReset>(kModuleScreenKReset),
                            Operation<&ScreenHStart>(kModuleScreenHStart),
                            Operation<&ScreenHRelease>(kModuleScreenHRelease),
                            Operation<&ScreenHReset>(kModuleScreenHReset),
                            Operation<&ScreenGLoad>(kModuleScreenGLoad),
                            Operation<&ScreenGStart>(kModuleScreenGStart),
                            Operation<&ScreenGReset>(kModuleScreenGReset),
                            Operation<&HubScreenReset>(kModuleHubScreenReset),
                            Operation<&HubSubScreensReset>(kModuleHubSubScreensReset),
                            Operation<&ScreenBReset>(kModuleScreenBReset),
                            Operation<&ScreenCReset>(kModuleScreenCReset),
                            Operation<&ScreenDReset>(kModuleScreenDReset),
                            Operation<&ScreenEReset>(kModuleScreenEReset),
                            Operation<&ScreenPReset>(kModuleScreenPReset),
                            Operation<&ListWidgetReset>(kModuleListWidgetReset),
                            Operation<&PanelWidgetReset>(kModulePanelWidgetReset),
                            Operation<&SceneFilesLoadA>(kModuleSceneFilesLoadA),
                            Operation<&SceneScreenAStart>(kModuleSceneScreenAStart),
                            Operation<&SceneScreenAReset>(kModuleSceneScreenAReset),
                            Operation<&SceneScreenCReset>(kModuleSceneScreenCReset),
                            Operation<&PadsClearAll>(kModulePadsClearAll),
                            Operation<&SettingsApply>(kModuleSettingsApply),
                            Operation<&ScreenMPageAStart>(kModuleScreenMPageAStart),
                            Operation<&ScreenMPageDStart>(kModuleScreenMPageDStart),
                            Operation<&ScreenMReset>(kModuleScreenMReset)});
}
