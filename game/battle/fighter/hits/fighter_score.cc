/*
 * Keeps a running score and a ring of labelled awards in the fighter's own work record, and sends
 * a count event for the fighter. Scoring depends on the battle work's round phase, while the count
 * event goes out in whichever phase it is called.
 */
#include "game/battle/fighter/hits/fighter_score.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "game/battle/battle_by_value.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_work.h"
#include "game/battle/state/fighter_work.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// The event that announces a fighter's count.
constexpr int32_t kFighterCountEvent = 18;

}  // namespace

void FighterAddScore(uint32_t fighter, int32_t points, uint32_t label) {
  const BattleWork* work = BattleWorkGet();
  if (points == 0 || work == nullptr || work->round_phase != kRoundFight) return;
  FighterWork& f = *rex::GuestPtr<FighterWork>(fighter);
  // The 64-bit sum keeps a large score from wrapping before the clamp: 100 with -300 gives 0, yet
  // the log entry still records -300.
  const int64_t total = static_cast<int64_t>(f.score) + points;
  f.score = static_cast<int32_t>(std::clamp<int64_t>(total, 0, std::numeric_limits<int32_t>::max()));
  if (label == 0) return;
  ScoreLog& log = f.score_log;
  // The mask equals a modulo only while kScoreLogEntries is a power of two.
  const int32_t write = log.write & (kScoreLogEntries - 1);
  const int32_t next = (write + 1) % kScoreLogEntries;
  // A full ring drops its oldest entry, so read never equals write after an award.
  if (next == (log.read & (kScoreLogEntries - 1))) log.read = static_cast<int16_t>((next + 1) % kScoreLogEntries);
  ScoreLogEntry& entry = log.entries[write];
  entry.zero = 0.0f;
  entry.points = points;
  std::strncpy(entry.label, rex::GuestPtr<const char>(label), kScoreLabelSize);
  log.write = static_cast<int16_t>(next);
}

void FighterRaiseCountEvent(uint32_t fighter) {
  FighterWork& f = *rex::GuestPtr<FighterWork>(fighter);
  f.event_count_b = f.event_count_b + 1;
  // Without an opponent the event carries 0, the same value as for player index 0.
  const uint32_t opponent =
      f.opponent == 0u ? 0u : static_cast<uint32_t>(int32_t{rex::GuestPtr<FighterWork>(f.opponent)->player_index});
  BattleRaiseEvent(kFighterCountEvent, ByValueWords(opponent, static_cast<uint32_t>(f.event_count_b + f.event_count_a)),
                   0);
}

REX_FUNC(FighterAddScore);
REX_FUNC(FighterRaiseCountEvent);
