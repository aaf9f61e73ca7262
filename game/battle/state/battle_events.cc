/*
 * Dispatches numbered battle events to handlers in guest code. A raise passes the range check, the
 * record of the id, the mode filter and the table lookup, in that order, and then makes the call.
 * Handlers can use the status lookup here to turn an event word into a player.
 */
#include "game/battle/state/battle_events.h"

#include "game/battle/battle_by_value.h"
#include "game/battle/battle_log.h"
#include "game/battle/state/battle_interface.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"

REX_GLOBAL(rex::be<int32_t>, gBattleEventId);

namespace {

bool BattleEventDroppedInShapeMode(int32_t id) {
  switch (id) {
    case 4:
    case 5:
    case 18:
    case 20:
    case 21:
    case 24:
      return true;
    default:
      return id >= 7 && id <= 16;
  }
}

}  // namespace

void BattleRaiseEvent(int32_t id, uint64_t words01, uint64_t words23) {
  if (id < 0 || id >= kBattleEventCount) {
    BattleLog().error("battle: event {} is not one of 0..{}; it is dropped", id, kBattleEventCount - 1);
    return;
  }
  *gBattleEventId = id;
  // The id is already recorded here, so gBattleEventId also names events that this filter drops.
  if (BattleIf().mode == kBattleModeShapeHud && BattleEventDroppedInShapeMode(id)) return;
  BattleEventHandlersFill();
  const uint32_t handler = gBattleEventHandlers->slots[id];
  if (handler == 0) return;
  // The copy lives on the guest stack for this call only, so a handler must not keep its address.
  rex::GuestLocal<BattleEventArgs> args;
  args->word[0] = static_cast<uint32_t>(words01 >> 32);
  args->word[1] = static_cast<uint32_t>(words01);
  args->word[2] = static_cast<uint32_t>(words23 >> 32);
  args->word[3] = static_cast<uint32_t>(words23);
  rex::GuestCall<void>(handler, args.address());
}

void BattleRaiseEventValue(int32_t id, uint32_t value) { BattleRaiseEvent(id, ByValueWords(value), 0); }

PlayerStatus* BattleEventPlayerStatus(uint32_t word, const char* handler) {
  // A word of 0xFFFFFFFF becomes player -1 and gets null, as does a valid player whose record is
  // not set.
  PlayerStatus* status = StatusOfPlayer(static_cast<int32_t>(word));
  if (status == nullptr) BattleLog().error("battle: {} names player {}, who has no status; ignored", handler, word);
  return status;
}

REX_FUNC(BattleRaiseEvent);
REX_FUNC(BattleRaiseEventValue);
