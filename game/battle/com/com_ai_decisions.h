// The computer opponent's gated entry points for the fighter code, and its
// single decisions: the yes/no questions asked at fixed points of a fighter's
// actions, the gauge, plan 9, the low chance and the motion variant. A
// fighter that the computer does not steer gets 0 from every question, and
// battle kind 4 under its lock answers from the battle's option bytes.
#pragma once

#include <cstdint>

int32_t ComAiQueryColumn8(uint32_t fighter);
int32_t ComAiQueryColumn6(uint32_t fighter);
int32_t ComAiQueryColumn7(uint32_t fighter);
int32_t ComAiQueryPlan9(uint32_t fighter);
int32_t ComAiQueryGauge(uint32_t fighter);
int32_t ComAiSelectVariant(uint32_t fighter);
int32_t ComAiQueryLow(uint32_t fighter);

// The decisions behind the gates: 1 (yes) or 0; the variant 0, 1 or 2.
int32_t ComAiRollColumn8(uint32_t fighter);
int32_t ComAiRollColumn6(uint32_t fighter);
int32_t ComAiRollColumn7(uint32_t fighter);
int32_t ComAiRollPlan9(uint32_t fighter);
int32_t ComAiRollGauge(uint32_t fighter);
int32_t ComAiRollLow(uint32_t fighter);
int32_t ComAiPickVariant(uint32_t fighter);

// Which way a gate answers for the fighter: a human fighter (control byte
// below `least`), the kind 4 lock, or the computer's own routine.
enum class ComAiGate { kHuman, kLocked, kComputer };
ComAiGate ComAiGateOf(uint32_t fighter, int32_t least, bool lockable);
