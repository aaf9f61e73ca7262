// The effect manager's context block (1,296 bytes): the spawn context that
// every effect shares (the view position, the frame's time step and freeze
// word, the spawn window through which timeline effects pass an owner to the
// sub-effects they spawn, and the common effect file's tables), then one
// record per player (the action its effects belong to, its level and hit
// value, the aim cache and the player's effect file tables).
#pragma once

#include <cstdint>

#include "game/battle/state/battle_work.h"
#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kFxFileChunks = 32;

// The tables of one prepared effect file.
struct FxFileTables {
  rex::be<uint32_t> handles[kFxFileChunks];  // loaded-data handle per chunk
  rex::be<uint32_t> chunks[kFxFileChunks];   // chunk pointers: FxGetResource's row
  rex::be<uint32_t> models[kFxFileChunks];   // model handles: FxGetModelHandle's row, 0 = not a model
  rex::be<uint32_t> file;                    // the load request, then its loaded-data handle
  rex::be<uint32_t> data;                    // the loaded file's data
};
REX_CHECK_OFFSET(FxFileTables, chunks, 128);
REX_CHECK_OFFSET(FxFileTables, models, 256);
REX_CHECK_OFFSET(FxFileTables, file, 384);
REX_CHECK_SIZE(FxFileTables, 392);

struct FxSpawnContext {
  Vec4 view_position;        // +0 copied each frame from the Vec4 BattleWork +516 points to
  rex::be<float> time_step;  // +16 [timeStep] copied each frame
  rex::be<uint16_t> freeze;  // +20 low half of the battle's freeze word
  uint8_t unused_22[2];
  rex::be<uint32_t> spawn_owner;  // +24 non-zero: sub-effects take the id and kind below
  rex::be<uint32_t> spawn_id;     // +28
  rex::be<uint32_t> spawn_kind;   // +32 [spawnFlags]
  FxFileTables common;            // +36 the common effect file
  uint8_t unused_428[4];
};
REX_CHECK_OFFSET(FxSpawnContext, time_step, 16);
REX_CHECK_OFFSET(FxSpawnContext, freeze, 20);
REX_CHECK_OFFSET(FxSpawnContext, spawn_owner, 24);
REX_CHECK_OFFSET(FxSpawnContext, spawn_kind, 32);
REX_CHECK_OFFSET(FxSpawnContext, common, 36);
REX_CHECK_SIZE(FxSpawnContext, 432);

struct FxPlayerRecord {
  rex::be<uint32_t> action_key;   // +0 the fighter's action word at the action's first effect event; 0 none
  rex::be<uint32_t> move_entry;   // +4 the character's move entry (0 or 1) that matched
  rex::be<int16_t> effect_skill;  // +8 1: the fighter has one of the effect skills
  rex::be<int16_t> aim_valid;     // +10 [anchor valid]
  rex::be<int16_t> level;         // +12
  rex::be<int16_t> hit_value;     // +14 [tier]
  Vec4 aim;                       // +16 [cached anchor]
  FxFileTables file;              // +32 the player's effect file
  uint8_t unused_424[8];
};
REX_CHECK_OFFSET(FxPlayerRecord, effect_skill, 8);
REX_CHECK_OFFSET(FxPlayerRecord, hit_value, 14);
REX_CHECK_OFFSET(FxPlayerRecord, aim, 16);
REX_CHECK_OFFSET(FxPlayerRecord, file, 32);
REX_CHECK_SIZE(FxPlayerRecord, 432);

struct FxPlayerRecords {
  FxPlayerRecord player[kBattlePlayers];
};

// The block: the spawn context, directly followed by the two player records.
REX_DECLARE_GLOBAL(FxSpawnContext, gFxSpawnContext);
REX_DECLARE_GLOBAL(FxPlayerRecords, gFxPlayerRecords);

inline FxPlayerRecord& FxPlayerRecordOf(int32_t player) { return gFxPlayerRecords->player[player]; }
// The fighter of player p (0 or 1) in the battle work.
inline uint32_t FxFighterOf(int32_t player) { return rex::GuestAddressOf(&gBattleWorkBlock->fighters[player]); }
inline FighterWork& FxFighterAt(uint32_t fighter) { return *rex::GuestPtr<FighterWork>(fighter); }
// Whether the battle's time stands still this frame, as the manager copied it.
inline bool FxFrozen() { return gFxSpawnContext->freeze != 0; }
