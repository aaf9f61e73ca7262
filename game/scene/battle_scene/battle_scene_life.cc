#include "game/scene/battle_scene/battle_scene_life.h"

#include <iterator>


#include "game/scene/battle_scene/battle_scene_files.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/flow/game_state.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

constexpr int32_t kExitCodeAfterReset = 2;
constexpr int32_t kPadMapVibrationByte = 1;

// The player from the flow's screen parameter, and that player's vibration
// setting: byte 1 of the player's pad map, sign-extended. A player without a
// pad map (outside 0 and 1) reads as vibration off.
void TakePlayer(BattleSceneWork& work) {
  const auto player = static_cast<int16_t>(static_cast<int32_t>(gGameState->screen_param));
  work.player = player;
  if (player < 0 || player >= static_cast<int16_t>(std::size(gGameState->settings.pad_maps))) {
    rex::log::Get("scene").error("the battle scene's player {} has no pad map; vibration reads as off", player);
    work.vibration_setting = 0;
    return;
  }
  work.vibration_setting = static_cast<int8_t>(gGameState->settings.pad_maps[player][kPadMapVibrationByte]);
}

}  // namespace

void BattleSceneReset() {
  *gBattleSceneActive = 0u;
  *gBattleSceneWork = BattleSceneWork{};
  BattleSceneWork& work = *gBattleSceneWork;
  work.variant = -1;
  work.phase = -1;
  work.exit_code = kExitCodeAfterReset;
  TakePlayer(work);
  BattleSceneClearFileHandles();
}

REX_FUNC(BattleSceneReset);
