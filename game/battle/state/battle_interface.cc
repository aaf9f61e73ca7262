/*
 * Gives the rest of the battle checked access to the interface block, with null or 0 standing for
 * a record or battle that is not there.
 */
#include "game/battle/state/battle_interface.h"

#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

REX_GLOBAL(BattleInterfaceBlock, gBattleInterfaceBlock);

namespace {

// The option entry HudLoadResources sets rather than the battle work.
constexpr int32_t kOptionFromInterface = 5;
constexpr int32_t kBattleWorkOptions = 5;

}  // namespace

PlayerStatus* StatusOfPlayer(int32_t player) {
  if (player < 0 || player >= kHudPlayers) return nullptr;
  const uint32_t record = BattleIf().status_records_a[player];
  return record == 0 ? nullptr : rex::GuestPtr<PlayerStatus>(record);
}

HudSetupBlock* HudSetup() {
  const uint32_t setup = BattleIf().setup;
  return setup == 0 ? nullptr : rex::GuestPtr<HudSetupBlock>(setup);
}

bool HudStopped() {
  // Battle mode 6 has no battle work to ask; in the other modes a missing work counts as not
  // stopped.
  if (BattleIf().mode == kBattleModeScene) return BattleIf().menu_pause != 0;
  const BattleWork* work = BattleWorkGet();
  return work != nullptr && BattlePaused(*work);
}

int32_t BattleGetOptionByte(int32_t index) {
  const BattleWork* work = BattleWorkGet();
  if (work == nullptr || BattleIf().mode != kBattleModeOptions) return 0;
  // Indexes 0 to 4 step through memory from com_option_a, so those options must stay adjacent and
  // in order. The value is sign-extended from 8 bits: 0xFF reads as -1.
  if (index >= 0 && index < kBattleWorkOptions) return static_cast<int8_t>((&work->com_option_a)[index]);
  if (index == kOptionFromInterface) return BattleIf().option[kOptionFromInterface];
  return 0;
}

int32_t BattleGetSubMode() { return BattleIf().menu_choice; }

REX_FUNC(BattleGetOptionByte);
REX_FUNC(BattleGetSubMode);
