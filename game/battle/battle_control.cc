#include "game/battle/battle_control.h"

#include "game/battle/control/battle_work.h"
#include "game/battle/control/motion_scale.h"
#include "game/scene/battle_scene/battle_scene_life.h"
#include "rex/cpu/registration.h"

// Without a fighting battle, starts the battle-scene module's wait for its
// files when it is loaded; with one, fills the motion scale table (the start
// task that waits for the battle's files is not there yet).
void BattleStart() {
  BattleWork* work = BattleWorkGet();
  if (work == nullptr) {
    BattleSceneOnBattleStart();
    return;
  }
  BattleMotionScaleFill(*work);
}
// Stops and releases the battle-scene module when it is loaded.
void BattleTeardown() { SceneDispatchIfActive(); }
// Sets up nothing yet.
void BattlePlatformSetup() {}
// Forgets the battle work; the stage and effect system have no battle state to drop yet.
void BattleSystemsReset() { *gBattleWork = 0; }
// Resets nothing yet.
void CameraReset() {}
// Resets nothing yet.
void HudReset() {}
// Resets nothing yet.
void ComAiReset() {}

REX_FUNC(BattleStart);
REX_FUNC(BattleTeardown);
REX_FUNC(BattlePlatformSetup);
REX_FUNC(BattleSystemsReset);
REX_FUNC(CameraReset);
REX_FUNC(HudReset);
REX_FUNC(ComAiReset);
