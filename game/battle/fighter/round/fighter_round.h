// The fighter services the round flow calls: the round states, and the round
// and result poses of both fighters with the scene started again for a result.
#pragma once

#include <cstdint>

// What FighterRoundReset does.
enum FighterRoundMode : uint32_t {
  kFighterSetRoundStates = 0,  // pair {a, b}: the two fighters' round states, each only when it is -1..2
  kFighterRoundPose = 1,       // pair {a}: fighter a starts its round pose
  kFighterRoundStart = 2,      // both fighters go back to their round-start state
  kFighterResultPoses = 3,     // the result poses of the battle kind
};

// The pair {a, b} of FighterRoundReset, as the call carries it.
constexpr uint32_t FighterRoundPair(int16_t a, int16_t b = 0) {
  return static_cast<uint32_t>(static_cast<uint16_t>(a)) << 16 | static_cast<uint16_t>(b);
}

// `mode` any other value does nothing.
void FighterRoundReset(uint32_t mode, uint32_t pair);
// Starts the scene again for a result pose: both fighters at the stage's base
// point with their input, voices and pose reset, the stage objects, camera and
// battle effects restarted, the fighters' small tasks ended (the argument is not used).
void FighterSceneReset(uint32_t fighter);
