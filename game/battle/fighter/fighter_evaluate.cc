#include "game/battle/fighter/fighter_evaluate.h"

#include "game/battle/fighter/fighter_work.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

// The recovery values a downed fighter gets up by and its down-time count are
// the fighter core's; until it keeps them, a downed fighter without a running
// get-up counter stays down, the loser of a forced decision among them.
int32_t FighterEvaluateRecord(uint32_t fighter) {
  const FighterWork& f = *rex::GuestPtr<FighterWork>(fighter);
  if (f.round_state != kFighterRoundDown) return kFighterStanding;
  return f.recovery > 0 ? kFighterGettingUp : kFighterStaysDown;
}

REX_FUNC(FighterEvaluateRecord);
