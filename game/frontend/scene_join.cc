/*
 * Connects the frontend's screens to the scene flow by writing their functions into the shared
 * table gSceneModules->slots. FrontendJoinSceneFlow is the way in from outside and runs four
 * helpers, one per family of screens. Each helper lists pairs of a module constant and the
 * function that serves it, and hands the list to rex::WriteOperationSlots. No screen runs here:
 * the listed functions are only named, to be called later through the table. The table has to
 * exist before the join, since each helper dereferences gSceneModules.
 */
#include "game/frontend/scene_join.h"

#include "game/frontend/hub/hub_frame.h"
#include "game/frontend/hub_screens.h"
#include "game/frontend/menu/front_menu.h"
#include "game/frontend/menu/screen_a.h"
#include "game/frontend/options/frame/big_menu_frame.h"
#include "game/frontend/options/shared/big_menu_elements.h"
#include "game/frontend/options/shared/stored_settings.h"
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

// The entries differ by screen: A gives only a start, H has a close but no load, G has load,
// start, release and reset. Screen G's four take and return nothing, so their types do not tell a
// swapped pair apart, yet they depend on one another: the task made by ScreenGStart reads the
// requests that ScreenGLoad wrote.
void JoinFrontScreens() {
  // The last pair is no screen entry but a task's update function. Screen G also uses
  // SpriteDescDrawTask directly for its own sprites, so a change to it reaches both users.
  rex::WriteOperationSlots(gSceneModules->slots,
                           {SceneModuleSlot<kModuleFrontMenuLoad, &FrontMenuLoad>(),
                            SceneModuleSlot<kModuleFrontMenuStart, &FrontMenuStart>(),
                            SceneModuleSlot<kModuleFrontMenuRelease, &FrontMenuRelease>(),
                            SceneModuleSlot<kModuleFrontMenuStateReset, &FrontMenuStateReset>(),
                            SceneModuleSlot<kModuleScreenAStart, &ScreenAStart>(),
                            SceneModuleSlot<kModuleScreenJLoad, &ScreenJLoad>(),
                            SceneModuleSlot<kModuleScreenJStart, &ScreenJStart>(),
                            SceneModuleSlot<kModuleScreenJRelease, &ScreenJRelease>(),
                            SceneModuleSlot<kModuleScreenJReset, &ScreenJReset>(),
                            SceneModuleSlot<kModuleScreenKLoad, &ScreenKLoad>(),
                            SceneModuleSlot<kModuleScreenKStart, &ScreenKStart>(),
                            SceneModuleSlot<kModuleScreenKRelease, &ScreenKRelease>(),
                            SceneModuleSlot<kModuleScreenKReset, &ScreenKReset>(),
                            SceneModuleSlot<kModuleScreenHStart, &ScreenHStart>(),
                            SceneModuleSlot<kModuleScreenHRelease, &ScreenHRelease>(),
                            SceneModuleSlot<kModuleScreenHClose, &ScreenHClose>(),
                            SceneModuleSlot<kModuleScreenHReset, &ScreenHReset>(),
                            SceneModuleSlot<kModuleScreenGLoad, &ScreenGLoad>(),
                            SceneModuleSlot<kModuleScreenGStart, &ScreenGStart>(),
                            SceneModuleSlot<kModuleScreenGRelease, &ScreenGRelease>(),
                            SceneModuleSlot<kModuleScreenGReset, &ScreenGReset>(),
                            SceneModuleSlot<kModuleTexturedElementUpdate, &SpriteDescDrawTask>()});
}

// Only the hub screen itself gives a load, a start and a release here; the sub-screens and screens
// B to E are joined by their resets alone.
void JoinHubScreens() {
  rex::WriteOperationSlots(
      gSceneModules->slots,
      {SceneModuleSlot<kModuleHubScreenLoad, &HubScreenLoad>(),
       SceneModuleSlot<kModuleHubScreenStart, &HubScreenStart>(),
       SceneModuleSlot<kModuleHubScreenRelease, &HubScreenRelease>(),
       SceneModuleSlot<kModuleHubScreenReset, &HubScreenReset>(),
       SceneModuleSlot<kModuleHubSubScreensReset, &HubSubScreensReset>(),
       SceneModuleSlot<kModuleScreenBReset, &ScreenBReset>(), SceneModuleSlot<kModuleScreenCReset, &ScreenCReset>(),
       SceneModuleSlot<kModuleScreenDReset, &ScreenDReset>(), SceneModuleSlot<kModuleScreenEReset, &ScreenEReset>()});
}

// Constant and function names do not always match: kModuleSceneFadeDraw is served by
// ModelTransitionBattleIn and kModuleBattleEndTransitionDraw by ModelTransitionBattleOut.
// SceneScreenCReset has an empty body, but its slot is still filled, so a call through it does
// nothing.
void JoinSceneScreens() {
  rex::WriteOperationSlots(
      gSceneModules->slots,
      {SceneModuleSlot<kModuleScreenPLoad, &ScreenPLoad>(), SceneModuleSlot<kModuleScreenPStart, &ScreenPStart>(),
       SceneModuleSlot<kModuleScreenPRelease, &ScreenPRelease>(), SceneModuleSlot<kModuleScreenPReset, &ScreenPReset>(),
       SceneModuleSlot<kModuleSkillCardReset, &SkillCardReset>(),
       SceneModuleSlot<kModulePanelWidgetReset, &PanelWidgetReset>(),
       SceneModuleSlot<kModuleSceneFilesLoadA, &SceneFilesLoadA>(),
       SceneModuleSlot<kModuleSceneScreenALoadEntry, &SceneScreenALoadEntry>(),
       SceneModuleSlot<kModuleSceneScreenAStart, &SceneScreenAStart>(),
       SceneModuleSlot<kModuleSceneScreenAStartTwin, &SceneScreenAStartTwin>(),
       SceneModuleSlot<kModuleSceneScreenARelease, &SceneScreenARelease>(),
       SceneModuleSlot<kModuleSceneScreenAReset, &SceneScreenAReset>(),
       SceneModuleSlot<kModuleSceneScreenCReset, &SceneScreenCReset>(),
       SceneModuleSlot<kModuleSceneFilesLoadB, &SceneFilesLoadB>(),
       SceneModuleSlot<kModuleSceneVoiceScreenStart, &SceneVoiceScreenStart>(),
       SceneModuleSlot<kModuleSceneScreenBRelease, &SceneScreenBRelease>(),
       SceneModuleSlot<kModuleSceneFadeDraw, &ModelTransitionBattleIn>(),
       SceneModuleSlot<kModuleBattleEndTransitionDraw, &ModelTransitionBattleOut>()});
}

// Screen M shares one load and one release among four page starts, A to D. The pad, settings and
// cursor-sound pairs belong to no single screen's load and release.
void JoinOptionsModule() {
  rex::WriteOperationSlots(
      gSceneModules->slots,
      {SceneModuleSlot<kModulePadsClearAll, &PadsClearAll>(), SceneModuleSlot<kModuleSettingsApply, &SettingsApply>(),
       SceneModuleSlot<kModuleSettingsApplyLoaded, &SettingsApplyLoaded>(),
       SceneModuleSlot<kModuleBigMenuLoad, &BigMenuLoad>(), SceneModuleSlot<kModuleBigMenuStart, &BigMenuStart>(),
       SceneModuleSlot<kModuleBigMenuRelease, &BigMenuRelease>(), SceneModuleSlot<kModuleScreenMLoad, &ScreenMLoad>(),
       SceneModuleSlot<kModuleScreenMRelease, &ScreenMRelease>(),
       SceneModuleSlot<kModuleScreenMPageAStart, &ScreenMPageAStart>(),
       SceneModuleSlot<kModuleScreenMPageBStart, &ScreenMPageBStart>(),
       SceneModuleSlot<kModuleScreenMPageCStart, &ScreenMPageCStart>(),
       SceneModuleSlot<kModuleScreenMPageDStart, &ScreenMPageDStart>(),
       SceneModuleSlot<kModuleScreenM2Load, &ScreenM2Load>(),
       SceneModuleSlot<kModuleScreenM2Release, &ScreenM2Release>(),
       SceneModuleSlot<kModuleScreenM3Release, &ScreenM3Release>(),
       SceneModuleSlot<kModuleScreenMReset, &ScreenMReset>(),
       SceneModuleSlot<kModuleMenuCursorSoundCallback, &BigMenuPlayCursorSound>()});
}

}  // namespace

// No module constant is named in two of the lists, so the helpers do not rely on their order. An
// entry added to a second list would make the result depend on which helper runs last.
void FrontendJoinSceneFlow() {
  JoinFrontScreens();
  JoinHubScreens();
  JoinSceneScreens();
  JoinOptionsModule();
}
