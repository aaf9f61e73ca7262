// Battle events: the battle, the fighters, the scene flow's battle steps and
// the HUD raise numbered events instead of driving the banners and the battle
// menu themselves. The dispatcher records the id, drops a fixed set of ids in
// battle mode 5 and calls the handler its table holds for the id with a
// pointer to its own copy of the event's four words. The handler table is a
// project table filled once from the registry (battle_event_table.cc).
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kBattleEventCount = 35;

// The events the round flow raises.
enum BattleEventId : int32_t {
  kEventRoundFlag = 0,      // word0 1 at a round's start, 0 at its end
  kEventRoundIntro = 1,     // word0 1
  kEventRoundCall = 7,      // the first round's announcement
  kEventFight = 8,          // the fight begins
  kEventDecisionFirst = 9,  // 9 to 13: knock-out, double knock-out, perfect, time over, decision
  kEventGoal = 17,          // the goal was reached
  kEventWinner = 14,
  kEventLoser = 15,
  kEventDraw = 16,
  kEventFormChanged = 2,  // word0 the player
  kEventSidesSwapped = 3,
  kEventEntryScroll = 4,    // word0 the player, word1 the skill
  kEventEntryPick = 5,      // word0 the player, word1 the skill
  kEventComboCount = 18,    // word0 the opponent, word1 the count
  kEventComboEnd = 19,      // word0 the opponent
  kEventMenuOpen = 22,      // word0 the address of a battle menu request
  kEventStatusValues = 23,  // word0 the opponent, word1 the amount, word2 the total
  kEventHudReset = 25,
  kEventGaugeDrop = 26,    // word0 the player, word1 the drop
  kEventLifeLevel = 27,    // word0 the player, word1 the level
  kEventMeterLevel = 28,   // word0 the player, word1 the shown bars, word2 the new bars
  kEventSkillBanner = 29,  // word0 the player, word1 the skill, word2 the entry
  kEventTimerOut = 30,
  kEventValueFell = 31,  // word0 the player
  kEventGroupBFell = 32,
  kEventGroupCFell = 33,
  kEventTimedBackdrop = 34,  // word0 mode 0..2, word1 start (f32), word2 duration (f32)
};

// The event's words, as the raiser passes them by value.
struct BattleEventArgs {
  rex::be<uint32_t> word[4];
};
REX_CHECK_SIZE(BattleEventArgs, 16);

// The id most recently raised, stored before the mode filter.
REX_DECLARE_GLOBAL(rex::be<int32_t>, gBattleEventId);
// The handler of each id: handler(const BattleEventArgs*).
using BattleEventHandlerTable = rex::OperationTable<kBattleEventCount>;
REX_DECLARE_GLOBAL(BattleEventHandlerTable, gBattleEventHandlers);
// Fills the handler table the first time; every id then has a handler.
void BattleEventHandlersFill();

// Raises event `id` with words 0-1 and 2-3 (ByValueWords); an id outside 0..34 is refused, logged.
void BattleRaiseEvent(int32_t id, uint64_t words01, uint64_t words23);
// Raises event `id` with `value` as word 0: the form of the battle's own raises and of the scene's word.
void BattleRaiseEventValue(int32_t id, uint32_t value);

struct PlayerStatus;
// The status of the player that event word `word` names; null, logged with the handler's name, for another word.
PlayerStatus* BattleEventPlayerStatus(uint32_t word, const char* handler);
