#include "game/battle/control/battle_setup.h"

#include "game/battle/control/battle_load.h"
#include "game/battle/control/round_flow.h"
#include "rex/cpu/registration.h"

// Only the round state is reset yet; the services come with their owners.
void BattleSetup() {
  BattleResetRoundState(1);
  RoundEnterCurrentPhase(0);
}

REX_FUNC(BattleSetup);
