// The effect sequence entries: the routines the characters' special moves
// reach through their event handlers. Each reacts to the phases of its move's
// effect events: phase 0 launches its shot (or two), other phases show a
// charge glow or start and end a sustained timeline effect, and phase 16 adds a
// bonus effect at an effect level of 2 or more. Sizes and scales grow by the
// level factor at level 2 or more. One routine serves every entry over a table
// of descriptions.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kFxSequenceEntries = 23;
inline constexpr int32_t kFxSequenceColours = 5;
// The phases every entry shares: the launch and the level bonus.
inline constexpr int32_t kFxEntryLaunchPhase = 0;
inline constexpr int32_t kFxEntryBonusPhase = 16;
// The handler slot of a character's event table that its sequence entry takes.
inline constexpr int32_t kFxEntryHandlerSlot = 1;

struct FxSequenceColours {
  Vec4 colour[kFxSequenceColours];  // colour 4 is every launch flash's
};
REX_DECLARE_GLOBAL(FxSequenceColours, gFxSequenceColors);

// Entry `entry` (0 = A .. 22 = W) for the fighter's event of this phase.
void FxSequenceEntryRun(int32_t entry, uint32_t fighter, int32_t phase);
// Gives every character its entry in its event handler table, and fills the colour table.
void FxSequenceEntriesInstall();

void FxSequenceEntryA(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryB(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryC(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryD(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryE(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryF(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryG(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryH(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryI(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryJ(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryK(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryL(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryM(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryN(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryO(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryP(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryQ(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryR(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryS(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryT(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryU(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryV(uint32_t fighter, int32_t code, int32_t phase);
void FxSequenceEntryW(uint32_t fighter, int32_t code, int32_t phase);
