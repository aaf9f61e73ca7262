// The resource-set screen, after the front menu loaded the set: its task waits
// for the set's files (the sound bank of files 451 and 452 into sound slot 1,
// file 453 handed to the platform's secondary-bank hook), takes the buffers
// over, builds the sprite group and its elements, sets up the lights and the
// view of the models, opens the holder, animated-sprite and model tasks, then
// lets the players pick a variant (front_set_select.h). No state has a
// timeout: a file that never completes leaves the screen waiting.
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

#include "game/frontend/resource_set/front_resource_set.h"

using FrontSetVariantImages = rex::be<int32_t>[kFrontSetVariants];
// The animated sprite's image of each variant; its contents come with the game image.
REX_DECLARE_GLOBAL(FrontSetVariantImages, gFrontSetVariantImage);
// The view and light description applied for the models (96 bytes); its contents come with the game image.
using FrontSetLightDescription = uint8_t[96];
REX_DECLARE_GLOBAL(FrontSetLightDescription, gFrontSetLightSet);

// Creates the screen task in the set's task 0; with the rules switch on it also
// marks the set skipped, clears the next battle's stage and posts the front
// menu's next scene (14 for entry mode 2, 20 for entry mode 4).
void ResourceSetScreenStart();

void FrontSetStateLoadBank(uint32_t task);
void FrontSetStateExtraBank(uint32_t task);
void FrontSetStateTakeFiles(uint32_t task);
void FrontSetStateSprites(uint32_t task);
void FrontSetStateEntries(uint32_t task);
void FrontSetStateView(uint32_t task);
void FrontSetStateOpen(uint32_t task);

// Places the cursor element on the selected variant's entry.
void FrontSetPlaceCursor();
