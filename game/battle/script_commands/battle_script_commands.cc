#include "game/battle/script_commands/battle_script_commands.h"

#include "game/battle/camera/camera_script.h"
#include "game/battle/fighter/round_clock_commands.h"
#include "game/battle/script_commands/constants.h"
#include "game/script/engine/constants.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(BattleScriptGroup, gBattleScriptGroup);

namespace {

constexpr uint32_t kScriptCommandGroups = 0x1000;
constexpr uint32_t kScriptCommandEntryMask = kScriptCommandsPerGroup - 1;

struct BattleScriptGroups {
  rex::be<uint32_t> groups[kScriptCommandGroups];
};
REX_GLOBAL(BattleScriptGroups, gBattleScriptGroups);

}  // namespace

void BattleScriptCommandsFill() {
  const uint32_t set_word = kScriptExtTablesAddress + 4 * static_cast<uint32_t>(kBattleScriptCommandSet);
  uint32_t groups = rex::Load<uint32_t>(set_word);
  if (groups == 0u) {
    groups = gBattleScriptGroups.address();
    rex::Store<uint32_t>(set_word, groups);
  }
  rex::Store<uint32_t>(groups + 4 * kBattleScriptCommandGroup, gBattleScriptGroup.address());
  using rex::Operation;
  rex::WriteOperationSlots(
      gBattleScriptGroup->slots,
      {Operation<&ScriptCameraModeAtFighter>(kScriptCmdCameraModeAtFighter & kScriptCommandEntryMask),
       Operation<&ScriptFighterMarker>(kScriptCmdFighterMarker & kScriptCommandEntryMask),
       Operation<&BattleScriptResetClock>(kScriptCmdResetClock & kScriptCommandEntryMask),
       Operation<&BattleScriptReadClock>(kScriptCmdReadClock & kScriptCommandEntryMask),
       Operation<&BattleScriptFighterReact>(kScriptCmdFighterReact & kScriptCommandEntryMask)});
}
