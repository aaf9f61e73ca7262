// The HUD's records for a test: the battle interface tied to a set-up block
// of the test's own, the two status records pointed at by player and side,
// the task list, and the status tables filled.
#pragma once

#include <cstdint>
#include <cstring>

#include "game/battle/hud/status_tables.h"
#include "game/battle/state/battle_interface.h"
#include "game/core/tasks/task_manager.h"
#include "rex/memory/guest_access.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/guest_test.h"

namespace qvr1::testing {

// On any guest test base: the plain one, or the render tests' batch fixture.
template <typename Base>
class HudTestOn : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    TaskSystemInit(64, 64);
    std::memset(rex::GuestPtr(setup_.address()), 0, sizeof(HudSetupBlock));
    BattleInterface& face = BattleIf();
    face.setup = setup_.address();
    for (int32_t p = 0; p < kHudPlayers; ++p) {
      PlayerStatus& status = gBattleInterfaceBlock->status[p];
      face.status_records_a[p] = rex::GuestAddressOf(&status);
      face.status_records_b[p] = rex::GuestAddressOf(&status);
      status.player = static_cast<int16_t>(p);
      status.side = static_cast<int16_t>(p);
      status.setup_record = setup_.address() + 64u * static_cast<uint32_t>(p);
      status.hud_record = rex::GuestAddressOf(&face.player_block[p]);
      status.opponent = rex::GuestAddressOf(&gBattleInterfaceBlock->status[1 - p]);
    }
    StatusTablesGet();
  }

  static PlayerStatus& Status(int32_t player) { return gBattleInterfaceBlock->status[player]; }
  HudSetupBlock& SetupBlock() { return *rex::GuestPtr<HudSetupBlock>(setup_.address()); }

 private:
  GuestRegion setup_{sizeof(HudSetupBlock)};
};
using HudTest = HudTestOn<GuestTest>;

}  // namespace qvr1::testing
