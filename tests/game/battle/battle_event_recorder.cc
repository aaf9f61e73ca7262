/*
 * Records battle events in one list shared by the whole process, which is why HearEveryEvent
 * clears it before pointing every handler slot at the recording handler. Each dispatched event
 * then appends the current id and a host copy of its four argument words, so entries stay valid
 * after the guest block is reused.
 */
#include "tests/game/battle/battle_event_recorder.h"

#include "game/battle/state/battle_events.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace qvr1::testing {

std::vector<HeardEvent>& HeardEvents() {
  static std::vector<HeardEvent> heard;
  return heard;
}

}  // namespace qvr1::testing

void BattleEventRecorderHandler(uint32_t args) {
  const BattleEventArgs& event = *rex::GuestPtr<BattleEventArgs>(args);
  qvr1::testing::HeardEvents().push_back(
      {*gBattleEventId, {event.word[0], event.word[1], event.word[2], event.word[3]}});
}
REX_FUNC(BattleEventRecorderHandler);

namespace qvr1::testing {

void HearEveryEvent() {
  HeardEvents().clear();
  const uint32_t handler = rex::GuestAddressOfFunction<&BattleEventRecorderHandler>();
  for (auto& slot : gBattleEventHandlers->slots) slot = handler;
}

}  // namespace qvr1::testing
