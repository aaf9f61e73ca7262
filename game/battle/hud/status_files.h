// The status image files of the HUD: one per player (its character's file)
// and the common status file, each slot first a load request, then the
// loaded data's handle with its data; the relocation of a status data file;
// and the look-ups of an id's image and of a skill's icon index.
#pragma once

#include <cstdint>

#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

inline constexpr int32_t kHudResourceSlots = 3;
inline constexpr int32_t kHudCommonSlot = 2;

struct HudResourceHandle {
  rex::be<uint32_t> handle;  // a load request, then its LoadedData handle
  rex::be<uint32_t> data;    // the file's data once loaded
};
struct HudResourceHandles {
  HudResourceHandle slot[kHudResourceSlots];
};
REX_CHECK_SIZE(HudResourceHandles, 24);
REX_DECLARE_GLOBAL(HudResourceHandles, gHudResourceHandles);

// Where an id's image lies: the status image file's data, the image index
// inside it and the file (0 the player's own, 1 the common file).
struct HudImageRef {
  rex::be<uint32_t> data;
  rex::be<int16_t> index;
  rex::be<int16_t> source;
};
REX_CHECK_SIZE(HudImageRef, 8);

// Requests `character`'s status image file into `slot` (player 0 or 1), when it has one.
void StatusRequestFile(int32_t slot, int32_t character);
// Requests the common status file into slot 2 unless the slot holds it.
void StatusRequestCommonFile();
// Takes each requested file over: handle and data, prepared once.
void HudResourcesLoad();
// Lets go of every slot's file (a request closed, a handle released) and empties the slots.
void HudResourcesRelease();
// Empties the slots without releasing anything.
void HudResourcesClear();
// Makes the offset at +8 of a loaded status data file an address, once; a
// file whose offset lies outside it is refused, logged, and left as it was.
void StatusDataRelocate(uint32_t file);
// Fills the HudImageRef at `out` with the image of `id` for `player`.
void StatusLookupImage(int32_t player, int32_t id, uint32_t out);
// The display index of skill `id`'s icon; 0 for an id outside 0..319.
int32_t SkillRecordGetDisplayIndex(int32_t id);
