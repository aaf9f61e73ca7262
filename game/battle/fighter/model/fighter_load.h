// A fighter assembled from its loaded files: the files adopted once per
// battle (one model instance per model, motion banks bound, the bone tables of
// the reference points, the procedural mesh and the nodes some characters
// need), and the fighter prepared after loading and before every round.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"

struct FighterWork;

// What the stage gives of its start: the fighters' base point and whether the
// second fighter's start offset is the opponent's.
struct StageStartRecord {
  Vec4 base;
  rex::be<int32_t> use_opponent_offset;
  uint8_t unused_20[12];
};
static_assert(sizeof(StageStartRecord) == 32);

// Install step of the fighters' files [FighterFilesInstall]: adopts both
// fighters' files and prepares them. 0 (logged) when a fighter lacks its
// motion table, its second table or its script bank: the battle cannot start.
int32_t FighterLoadFinish(uint32_t task);
// Prepares both fighters for a round and turns them toward each other [FighterSetupBoth].
void FighterPrepareRound();
// Places the fighter, restores its gauges and clears its per-round state;
// `round_start` 0 after loading, 1 before a round.
void FighterPrepare(uint32_t fighter, int32_t round_start);
// Makes the fighter's chosen model and motion bank the active ones; a model
// change carries the pose over by node name.
void FighterSelectModel(uint32_t fighter);
// Moves the bones of reference points 12 and 13 of every model once.
void FighterAdjustBones(uint32_t fighter);
// Counts the fighter's skills by kind and the forms they make available.
void FighterCountSkills(uint32_t fighter);
// The fighter's voice cue in its bank, with its first request word.
void FighterInitVoiceCue(uint32_t fighter);
// Empties the fighter's action log.
void FighterClearActionLog(uint32_t fighter);
