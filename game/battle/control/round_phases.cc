// The first four phases of a round: the intro with the fighters' entrances,
// the ready call, the fight with its clocks, judge, scoring and pause, and the
// decided phase that waits before the round's ending.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

#include "game/battle/battle_by_value.h"
#include "game/battle/battle_camera/battle_fx_request.h"
#include "game/battle/battle_log.h"
#include "game/battle/control/battle_pause.h"
#include "game/battle/control/battle_setup.h"
#include "game/battle/control/constants.h"
#include "game/battle/control/round_flow.h"
#include "game/battle/control/round_judges.h"
#include "game/battle/fighter/hits/fighter_score.h"
#include "game/battle/fighter/round/fighter_round.h"
#include "game/battle/fighter_core/fighter_sounds.h"
#include "game/battle/state/battle_events.h"
#include "game/battle/state/battle_sound.h"
#include "game/core/math/guest_float.h"
#include "game/core/steps/step_watch.h"
#include "game/scene/flow/dispatch/scene_routing.h"
#include "game/scene/flow/records/game_state.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

// The winner's bonus labels in guest memory, for the score log.
struct RoundScoreLabels {
  char health[kScoreLabelSize];
  char time[kScoreLabelSize];
};
// sizeof counts the closing zero, so each label fits its field together with its terminator.
static_assert(sizeof(kScoreLabelHealth) <= kScoreLabelSize && sizeof(kScoreLabelTime) <= kScoreLabelSize);
REX_GLOBAL(RoundScoreLabels, gRoundScoreLabels);

namespace {

namespace gf = qvr1::gf;

// The announcer cues of the ready and fight calls and of each result kind.
constexpr int32_t kCueReady = 0;
constexpr int32_t kCueFight = 1;
// Both arrays are indexed by the result kind and must keep the same length, since
// RoundEnterDecided checks only the events' size. A perfect, kind 2, gives cue 3 and event 11.
constexpr int32_t kDecisionCues[] = {2, 4, 3, 5, 6, 3};
constexpr int32_t kDecisionEvents[] = {9, 10, 11, 12, 13, kEventGoal};
constexpr int32_t kRandomVariant = -1;
constexpr uint8_t kKindLadderPoints = 3;
constexpr uint8_t kKindFightEntryBanners = 4;
// The action state of fighter 0 that holds the decided phase.
constexpr uint8_t kDecidedHoldState = 24;

const RoundScoreLabels& RoundLabels() {
  RoundScoreLabels& labels = *gRoundScoreLabels;
  // A zero first byte means that the labels were not copied yet, so the copy is made on first use
  // and then kept.
  if (labels.health[0] == 0) {
    std::memcpy(labels.health, kScoreLabelHealth, sizeof(kScoreLabelHealth));
    std::memcpy(labels.time, kScoreLabelTime, sizeof(kScoreLabelTime));
  }
  return labels;
}

BattleWork& RoundWork() { return *BattleWorkGet(); }

void RoundResetFighters(FighterRoundMode mode, int16_t a = 0, int16_t b = 0) {
  FighterRoundReset(mode, FighterRoundPair(a, b));
}

void RoundCamera(int16_t v0, int16_t v1, int16_t v2, int16_t v3, int16_t flags) {
  BattleFxStart(kBattleFxRequest, ByValueHalves(v0, v1, v2, v3), ByValueHalves(0, flags), 0);
}

int32_t RoundSaturate(int64_t value) {
  // The clamp works in 64 bits, because 20 points times a large number of seconds can pass the
  // 32-bit range.
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The half of the winner's score that a kind-3 battle adds to the points record.
void RoundAddLadderPoints(int32_t score) {
  const uint32_t record = *gScreenMPoints;
  // Without a points record there is nothing to add to.
  if (record == 0) return;
  // Integer division drops the odd point: a score of 1501 adds 750.
  const int32_t half = score / 2;
  rex::Store<int32_t>(record, rex::Load<int32_t>(record) + half);
  const int32_t entry = gGameState->win_counter;
  if (entry < 0 || entry >= kScreenMPointsEntries) {
    BattleLog().error("battle: points record entry {} is not one of 0..{}; only the total counts", entry,
                      kScreenMPointsEntries - 1);
    return;
  }
  // The entries begin after two 4-byte words, so entry 3 lies at byte 8 + 12 = 20.
  const uint32_t address = record + 8 + 4 * static_cast<uint32_t>(entry);
  rex::Store<int32_t>(address, rex::Load<int32_t>(address) + half);
}

// The decided round's score and win count for the winner.
void RoundScoreWinner(BattleWork& work) {
  const int32_t winner = work.winner;
  // A draw has winner -1 and scores nothing: no bonus, no points and no win.
  if (winner < 0) return;
  if (winner >= kBattlePlayers) {
    BattleLog().error("battle: winner {} is not a fighter; nothing is scored", winner);
    return;
  }
  FighterWork& won = work.fighters[winner];
  const FighterWork& lost = work.fighters[1 - winner];
  const uint32_t won_address = rex::GuestAddressOf(&won);
  const RoundScoreLabels& labels = RoundLabels();
  // The health bonus is the winner's lead: 150 health against 40 gives 110 points.
  const float health_bonus = static_cast<float>(won.health) - static_cast<float>(lost.health);
  FighterAddScore(won_address, gf::ToInt32Saturating(health_bonus), rex::GuestAddressOf(labels.health));
  const int32_t limit = work.params.time_limit;
  if (limit > 0) {
    const float left = static_cast<float>(limit) - static_cast<float>(work.round_clock);
    // The limit and the clock are in ticks: 5400 - 3600 = 1800 ticks left are 30 seconds, worth
    // 600 points.
    const int32_t seconds = gf::ToInt32Saturating(kTimeBonusFactor * left);
    FighterAddScore(won_address, RoundSaturate(int64_t{kTimeBonusUnit} * seconds), rex::GuestAddressOf(labels.time));
  }
  // This comes after both bonuses, so that the halved score includes them.
  if (work.params.battle_kind == kKindLadderPoints) RoundAddLadderPoints(won.score);
  // The win records belong to sides, not fighters: with the sides swapped, a win by fighter 0
  // counts for side 1.
  const int32_t side = work.sides_swapped != 0 ? 1 - winner : winner;
  PlayerSkillRecord& record = work.player_records[side];
  // A negative value switches the win count off, so neither the stored nor the shown count
  // changes.
  if (record.wins_shown < 0) return;
  const int32_t wins = gSideWins->side[side] + 1;
  gSideWins->side[side] = wins;
  // The stored count can go past 32767, while the shown one stops there to fit its 16 bits.
  record.wins_shown = static_cast<int16_t>(std::min(wins, int32_t{std::numeric_limits<int16_t>::max()}));
}

void RoundShowClock(BattleWork& work) {
  const int32_t elapsed = gf::ToInt32Saturating(work.round_clock);
  // A negative value means that this time is not shown, and it is left alone. Holding the time
  // left at 0 or above also keeps an overrun from turning the display off.
  if (work.time_left_shown >= 0) {
    const int64_t left = int64_t{work.params.time_limit} - elapsed;
    work.time_left_shown = static_cast<int16_t>(std::clamp<int64_t>(left, 0, std::numeric_limits<int16_t>::max()));
  }
  if (work.time_elapsed_shown >= 0) work.time_elapsed_shown = elapsed;
}

void RoundRunClocks(BattleWork& work) {
  // A pause holds both clocks, while clock_stopped holds only the round clock that the judge
  // compares with the limit.
  if (BattlePaused(work)) return;
  const float step = work.time_step;
  if (work.clock_stopped == 0) {
    work.round_clock = std::min(static_cast<float>(work.round_clock) + step, kRoundClockMax);
  }
  work.battle_clock = static_cast<float>(work.battle_clock) + step;
}

}  // namespace

void RoundEnterIntro(uint32_t /*task*/) {
  BattleWork& work = RoundWork();
  RoundBeginPhase(work, kRoundIntro);
  work.fighters_engaged = 0;
  RoundResetFighters(kFighterSetRoundStates, kFighterRoundIntro, kFighterRoundIntro);
  BattleRaiseEventValue(kEventRoundFlag, 0);
  RoundCamera(1, 0, 0, 0, 0);
  // The entrances come in two parts: pose 0 now with the first camera, and pose 1 when
  // RoundIntroStep sees the timer pass 90 ticks.
  RoundResetFighters(kFighterRoundPose, 0);
}

void RoundIntroStep(uint32_t task) {
  BattleWork& work = RoundWork();
  // The test uses the values of the last advance and is true for one frame only: with 89 then 91
  // it fires, and the next pair, 91 and 92, does not.
  if (work.phase_timer >= kShortPhaseTime && work.phase_timer_prev < kShortPhaseTime) {
    RoundCamera(1, 0, 1, 0, 0);
    RoundResetFighters(kFighterRoundPose, 1);
  }
  RoundAdvancePhaseTimer(work);
  // The intro ends at 300 ticks, 5 seconds, or at once when Start is pressed, even before the
  // second entrance.
  if (RoundStartPressed(work) || work.phase_timer >= kIntroEndTime) RoundPhaseEnter(kRoundReady, task);
}

void RoundEnterReady(uint32_t /*task*/) {
  BattleWork& work = RoundWork();
  RoundBeginPhase(work, kRoundReady);
  work.fighters_engaged = 1;
  RoundCamera(0, 0, 0, 2, 1);
  RoundResetFighters(kFighterRoundStart);
  RoundResetFighters(kFighterSetRoundStates, kFighterRoundReady, kFighterRoundReady);
  BattleRaiseEventValue(kEventRoundFlag, 1);
  BattleRaiseEventValue(kEventRoundIntro, 1);
  BattleRaiseEventValue(kEventRoundCall, 1);
  for (FighterWork& fighter : work.fighters) FighterStopVoice(rex::GuestAddressOf(&fighter), 1);
  // The variant chosen at random for the ready call is kept, so that RoundEnterFight can play the
  // fight call with the same one.
  work.cue_variant = static_cast<uint8_t>(BattlePlayJingle(kCueReady, kRandomVariant));
}

void RoundReadyStep(uint32_t task) {
  BattleWork& work = RoundWork();
  RoundAdvancePhaseTimer(work);
  if (work.phase_timer >= kReadyEndTime) RoundPhaseEnter(kRoundFight, task);
}

void RoundEnterFight(uint32_t /*task*/) {
  BattleWork& work = RoundWork();
  RoundBeginPhase(work, kRoundFight);
  // The round clock starts from zero here, so the intro and the ready call take nothing from the
  // time limit.
  work.round_clock = 0.0f;
  work.fighters_engaged = 1;
  work.clock_stopped = 0;
  if (work.params.battle_kind == kKindFightEntryBanners) {
    BattleRaiseEventValue(kEventRoundFlag, 1);
    BattleRaiseEventValue(kEventRoundIntro, 1);
  }
  BattleRaiseEventValue(kEventFight, 1);
  RoundResetFighters(kFighterSetRoundStates, kFighterRoundFighting, kFighterRoundFighting);
  BattlePlayJingle(kCueFight, work.cue_variant);
}

void RoundFightStep(uint32_t task) {
  BattleWork& work = RoundWork();
  // The clocks move before the judge is asked, so a limit reached in this frame ends the round in
  // this frame.
  RoundRunClocks(work);
  RoundShowClock(work);
  // The winner is scored before the decided phase begins, and only once, because the next frame
  // runs another step. The return also skips the pause on the deciding frame.
  if (RoundJudge(task) != 0) {
    RoundScoreWinner(work);
    RoundPhaseEnter(kRoundDecided, task);
    return;
  }
  RoundAdvancePhaseTimer(work);
  switch (BattlePauseStep(work)) {
    case BattlePauseOutcome::kRestart:
      QVR1_STEP(BattleSetup);
      return;
    case BattlePauseOutcome::kExit:
      RoundPhaseEnter(kRoundExit, task);
      return;
    case BattlePauseOutcome::kRunning:
    case BattlePauseOutcome::kPaused:
      return;
  }
}

void RoundEnterDecided(uint32_t /*task*/) {
  BattleWork& work = RoundWork();
  RoundBeginPhase(work, kRoundDecided);
  work.fighters_engaged = 1;
  const uint8_t kind = work.result_kind;
  // The phase is stored already, so an unknown result kind loses only its banner and cue and the
  // round still goes on.
  if (kind >= std::size(kDecisionEvents)) {
    BattleLog().error("battle: result kind {} has no banner or cue", kind);
    return;
  }
  BattleRaiseEventValue(kDecisionEvents[kind], 0);
  BattlePlayJingle(kDecisionCues[kind], kRandomVariant);
}

void RoundDecidedStep(uint32_t task) {
  BattleWork& work = RoundWork();
  // Only the battle clock runs on; the round clock keeps the time at which the round was decided.
  work.battle_clock = static_cast<float>(work.battle_clock) + static_cast<float>(work.time_step);
  RoundAdvancePhaseTimer(work);
  // All three holds must clear: at least 90 ticks, 1.5 seconds, have passed, no script is active,
  // and fighter 0 has left action state 24.
  if (work.phase_timer < kShortPhaseTime || work.script_active != 0 ||
      work.fighters[0].action_state == kDecidedHoldState) {
    return;
  }
  const RoundEnding ending = RoundEndingOf(work.params.battle_kind);
  if (ending == RoundEnding::kRestart) {
    QVR1_STEP(BattleSetup);
    return;
  }
  // A single fight won by a fighter with a pad skips the result and the menu. Fighter 0's health
  // and energy are saved before the flow is asked for the next battle.
  if (ending == RoundEnding::kSingle && work.winner_pad >= 0) {
    RoundCarryFighter0(work);
    FlowRequestAfterBattle(kBattleResultNext);
    RoundPhaseEnter(kRoundExit, task);
    return;
  }
  RoundPhaseEnter(kRoundResult, task);
}

REX_FUNC(RoundEnterIntro);
REX_FUNC(RoundIntroStep);
REX_FUNC(RoundEnterReady);
REX_FUNC(RoundReadyStep);
REX_FUNC(RoundEnterFight);
REX_FUNC(RoundFightStep);
REX_FUNC(RoundEnterDecided);
REX_FUNC(RoundDecidedStep);
