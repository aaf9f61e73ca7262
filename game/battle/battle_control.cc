#include "game/battle/battle_control.h"

#include "game/scene/battle_scene/battle_scene_life.h"
#include "rex/cpu/registration.h"

// Starts the battle-scene module's wait for its files when it is loaded.
void BattleStart() { BattleSceneOnBattleStart(); }
// Stops and releases the battle-scene module when it is loaded.
void BattleTeardown() { SceneDispatchIfActive(); }
// Sets up nothing, like BattleLoad.
void BattlePlatformSetup() {}
// Resets nothing, like BattleLoad.
void BattleSystemsReset() {}
// Resets nothing, like BattleLoad.
void CameraReset() {}
// Resets nothing, like BattleLoad.
void HudReset() {}
// Resets nothing, like BattleLoad.
void ComAiReset() {}

REX_FUNC(BattleStart);
REX_FUNC(BattleTeardown);
REX_FUNC(BattlePlatformSetup);
REX_FUNC(BattleSystemsReset);
REX_FUNC(CameraReset);
REX_FUNC(HudReset);
REX_FUNC(ComAiReset);
