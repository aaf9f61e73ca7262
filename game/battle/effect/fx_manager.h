// The effect manager's frame and the fighters' effect events: the manager task
// copies the frame's view position, time step and freeze word into the spawn
// context, ends a player's effects when its fighter's action changes, and runs
// the nodes; the effect hook hands a motion event's code to the character's
// handler with the action's effect level and hit value recorded.
#pragma once

#include <cstdint>

#include "game/battle/state/character_table.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kFxMoveEffectsPerCharacter = 2;
inline constexpr int32_t kFxCharEventHandlers = 16;
// The codes of the general hook table (16 words, as the image lays it out before the colour table).
inline constexpr int32_t kFxEventCodes = 16;
// An event code: group (code / 512), handler index (rest / 32) and phase (rest % 32).
inline constexpr int32_t kFxEventGroupSpan = 512;
inline constexpr int32_t kFxEventHandlerSpan = 32;

// A move's effect level and hit value.
struct FxMoveEffect {
  rex::be<uint32_t> move_id;
  rex::be<int16_t> level;
  rex::be<int16_t> hit_value;
};
REX_CHECK_SIZE(FxMoveEffect, 8);

struct FxCharMoveEffects {
  FxMoveEffect entries[kCharacterCount][kFxMoveEffectsPerCharacter];
};
// Each character's row of 16 effect event handlers (guest functions, 0 none).
struct FxCharEventHandlers {
  rex::be<uint32_t> handlers[kCharacterCount][kFxCharEventHandlers];
};
struct FxEventHandlers {
  rex::be<uint32_t> handlers[kFxEventCodes];
};

// Project tables of the game's data; empty until the effect sequence entries fill them.
REX_DECLARE_GLOBAL(FxCharMoveEffects, gFxCharMoveEffects);
REX_DECLARE_GLOBAL(FxCharEventHandlers, gFxCharEventHandlers);
REX_DECLARE_GLOBAL(FxEventHandlers, gFxEventHandlers);

// The manager's per-frame task (priority 0x3004).
void FxManagerTask(uint32_t task);
void FxSetSpawnOwner(uint32_t flag);
void FxSetSpawnParams(uint32_t id, uint32_t kind);
// Mode 0: the fighter's effect event; mode 1: the general hook's handler of the code; else nothing.
void FxCallHook(int32_t code, uint32_t fighter, int32_t mode);
void FxFighterEvent(uint32_t fighter, int32_t code);
void FxNoOp();
