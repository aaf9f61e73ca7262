// Sub-screen B's records: its file, data and task tables, the saved copy and
// snapshot of the player record, its tints, light, fade and model words, the
// character table it reads its model files from and the per-character light
// table. The slot cursor is the hub's ScreenBSlotCursor (the skill chooser
// reads it too).
#pragma once

#include <cstdint>

#include "game/core/math/math_types.h"
#include "game/frontend/hub/player_record.h"
#include "game/render/view/view_params.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_globals.h"

struct SkillRecord;

inline constexpr int32_t kScreenBFileSlots = 22;
inline constexpr int32_t kScreenBDataPtrs = 16;
inline constexpr int32_t kScreenBTaskSlots = 44;
inline constexpr int32_t kScreenBSpriteSets = 4;
inline constexpr int32_t kScreenBTints = 3;
inline constexpr int32_t kScreenBCostumes = 8;
inline constexpr uint32_t kScreenBSnapshotBytes = sizeof(PlayerLoadouts);
inline constexpr uint32_t kScreenBDescriptorBytes = 28;

using ScreenBFileTable = rex::be<uint32_t>[kScreenBFileSlots];
using ScreenBDataPtrTable = rex::be<uint32_t>[kScreenBDataPtrs];
using ScreenBTaskTable = rex::be<uint32_t>[kScreenBTaskSlots];
using ScreenBSpriteSetTable = rex::be<uint32_t>[kScreenBSpriteSets];
using ScreenBTintTable = Vec4[kScreenBTints];

// [gCharacterTable] One character's files for B (36 bytes).
struct LoadoutCharacter {
  uint8_t unused_0;
  uint8_t unlock_bit;                           // +1 the bit of the record's unlock mask
  rex::be<int16_t> motion;                      // +2 the motion file, shared by every costume
  rex::be<int16_t> models[kScreenBCostumes];    // +4 the model file of costume k
  rex::be<int16_t> packages[kScreenBCostumes];  // +20 its texture package
};
REX_CHECK_OFFSET(LoadoutCharacter, models, 4);
REX_CHECK_OFFSET(LoadoutCharacter, packages, 20);
REX_CHECK_SIZE(LoadoutCharacter, 36);
using LoadoutCharacterTable = LoadoutCharacter[kHubCharacters];
using LoadoutLightTable = rex::be<float>[kHubCharacters];

REX_DECLARE_GLOBAL(LoadoutCharacterTable, gCharacterTable);
// [ScreenBCharacterLightTable] The model's vertical centre by character.
REX_DECLARE_GLOBAL(LoadoutLightTable, ScreenBCharacterLightTable);

// Handed to the save stamp; nothing here writes it.
REX_DECLARE_GLOBAL(uint8_t[kScreenBDescriptorBytes], ScreenBSaveDescriptor);
// The pool block of the save copy, 0 while there is none.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, ScreenBSaveBuffer);
// The record's loadout block as it was when B opened.
REX_DECLARE_GLOBAL(PlayerLoadouts, ScreenBSnapshot);
REX_DECLARE_GLOBAL(rex::be<float>, ScreenBDepthShift);
REX_DECLARE_GLOBAL(rex::be<float>, ScreenBFadeSpeed);
REX_DECLARE_GLOBAL(rex::be<int32_t>, ScreenBShownSkill);
REX_DECLARE_GLOBAL(Vec4, ScreenBLightDirection);
// Colour multipliers by tint index; the alpha of the third is the fade level.
REX_DECLARE_GLOBAL(ScreenBTintTable, ScreenBTints);
REX_DECLARE_GLOBAL(rex::be<int32_t>, ScreenBHoldFlag);
REX_DECLARE_GLOBAL(rex::be<int32_t>, ScreenBDirty);
// Bits 0-1 the costume, bit 2 the alternate set.
REX_DECLARE_GLOBAL(rex::be<int32_t>, ScreenBCostume);
// The character shown, 0 to 22.
REX_DECLARE_GLOBAL(rex::be<int32_t>, ScreenBCharacter);
// [ScreenBCharacterLight] The model's vertical centre (the view's +28).
REX_DECLARE_GLOBAL(rex::be<float>, ScreenBCharacterLight);
REX_DECLARE_GLOBAL(ScreenBFileTable, ScreenBData);
REX_DECLARE_GLOBAL(Matrix44, ScreenBModelMatrix);
REX_DECLARE_GLOBAL(ScreenBTaskTable, ScreenBTasks);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, ScreenBModelInstance);
// [ScreenBModelHandle] The model's switch selection.
REX_DECLARE_GLOBAL(rex::be<uint32_t>, ScreenBModelHandle);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, ScreenBModelData);
REX_DECLARE_GLOBAL(rex::be<uint32_t>, ScreenBMotionData);
REX_DECLARE_GLOBAL(ScreenBDataPtrTable, ScreenBDataPtr);
REX_DECLARE_GLOBAL(ScreenBSpriteSetTable, ScreenBSpriteSheets);
REX_DECLARE_GLOBAL(ScreenBFileTable, ScreenBFiles);

// [ScreenBLightSet] B's view description is the hub's second one: its +24
// (the centre x, by display mode), +28 (the centre y, from
// ScreenBCharacterLight) and +60 (the zoom, [ScreenBLightValue]) are B's.
ViewParams& ScreenBView();
uint32_t ScreenBViewAddress();

// The selected player record (HubPlayerRecords[HubPlayerIndex]); 0 while the hub has none.
uint32_t ScreenBRecord();
// The character's row of the character table (filled on first use); `character` is 0 to 22.
const LoadoutCharacter& ScreenBCharacterRow(int32_t character);
// The model's vertical centre for the shown character: its table value plus the base.
float ScreenBCharacterCentre();
// The skill record of a loadout id; null for the empty slot (-1) and for an id
// outside 0-279 or the loaded table (logged once per id and visit).
const SkillRecord* ScreenBSkill(int32_t id);
// Whether a fault with this key is reported for the first time in this visit
// (a refused skill id, sprite or image is logged once, not every frame).
bool ScreenBFirstReport(uint32_t key);
// Forgets the faults reported (the screen's load and release call it: a new
// visit reports them again).
void ScreenBReportsReset();
inline constexpr uint32_t kScreenBReportSprite = 0x10000;  // + set x 0x1000 + image (its low 12 bits)
inline constexpr uint32_t kScreenBReportImage = 0x20000;   // + image (its low 16 bits)
// [cost] The skill's cost in slots, 0 to 7 (bits 0-2 of +4).
int32_t ScreenBSkillCost(const SkillRecord& skill);
// Slot k's skill id of the shown character in the selected record; -1 for an
// empty slot, an id that is no skill (ScreenBSkill) and without a record.
int32_t ScreenBSlotSkill(int32_t slot);
// How many slots are filled before the first empty one.
int32_t ScreenBFilledSlots();
// The cost the shown character's slots hold, counted up to the first empty slot.
int32_t ScreenBFilledCost();
