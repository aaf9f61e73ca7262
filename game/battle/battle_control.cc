#include "game/battle/battle_control.h"

#include "rex/cpu/registration.h"

// Loads nothing: there is no battle yet.
void BattleLoad(int32_t /*argument*/) {}
// Starts nothing, like BattleLoad.
void BattleStart() {}
// Ends nothing, like BattleLoad.
void BattleTeardown() {}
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

REX_FUNC(BattleLoad);
REX_FUNC(BattleStart);
REX_FUNC(BattleTeardown);
REX_FUNC(BattlePlatformSetup);
REX_FUNC(BattleSystemsReset);
REX_FUNC(CameraReset);
REX_FUNC(HudReset);
REX_FUNC(ComAiReset);
