// The resource-set screen's confirm and leave: the confirmed variant is
// remembered for the next visit and the screen covered; 100 frames later the
// set is released, the stage of the variant (a random candidate's in the
// alternate mode) goes into the game state and the battle parameters, and the
// front menu's next scene is posted, or with the rules switch on the stage's
// files are loaded.
#pragma once

#include <cstdint>

#include "game/frontend/resource_set/front_resource_set.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kFrontSetStageColumns = 2;
using FrontSetStageTable = rex::be<int32_t>[kFrontSetVariants][kFrontSetStageColumns];
// The stage of each variant, by subChoice; its contents come with the game
// image, at kFrontSetStageTableAddress.
REX_DECLARE_GLOBAL(FrontSetStageTable, gFrontSetStageTable);
inline constexpr uint32_t kFrontSetStageTableAddress = 0x8230B1C8;

// One frame: marks the chosen entry, remembers the variant and starts the cover.
void FrontSetStateConfirm(uint32_t task);
// Counts 100 frames, then leaves (see above).
void FrontSetStateLeave(uint32_t task);
