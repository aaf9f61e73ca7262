// The round judges: each fight frame the judge of the battle kind decides
// whether the round is over, how (the result kind) and who won (the winner's
// player index and pad slot, -1 for none). A decision returns 1, none 0.
#pragma once

#include <cstdint>

#include "rex/cpu/operation_table.h"
#include "rex/memory/guest_globals.h"

// How a decided round ended.
enum RoundResultKind : uint8_t {
  kResultKnockOut = 0,
  kResultDoubleKnockOut = 1,
  kResultPerfect = 2,
  kResultTimeOver = 3,
  kResultForced = 4,
  kResultGoal = 5,
};

inline constexpr int32_t kGoalCountA = 15;
inline constexpr int32_t kGoalCountB = 5;
// The action state of fighter 0 that holds goal B back.
inline constexpr uint8_t kGoalBlockedState = 24;

// The judge of each battle kind 0..7.
using RoundJudgeTable = rex::OperationTable<8>;
REX_DECLARE_GLOBAL(RoundJudgeTable, gRoundJudges);

// Knock-outs, a forced decision and the time limit.
int32_t RoundJudgeStandard(uint32_t task);
// A forced decision only.
int32_t RoundJudgeForced(uint32_t task);
// Fighter 0 against its goal count A (15) or B (5), its knock-out and the time limit.
int32_t RoundJudgeGoalA(uint32_t task);
int32_t RoundJudgeGoalB(uint32_t task);
// Calls the judge of the battle kind; a kind past the table decides nothing, logged.
int32_t RoundJudge(uint32_t task);
