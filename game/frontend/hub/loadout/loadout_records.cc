/*
 * Holds the state words that the parts of sub-screen B share, and answers what the shown
 * character's slots contain. A slot lookup goes from the selected record to the stored id and then
 * through ScreenBSkill, which refuses ids that are no skill. Refused ids come back as empty, so
 * the panel, the picture requests and the cost total agree on which slots are filled. The
 * character and light tables are built on first use.
 */
#include "game/frontend/hub/loadout/loadout_records.h"

#include <unordered_set>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/records/hub_records.h"
#include "game/ui/hub_views.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

REX_GLOBAL(LoadoutCharacterTable, gCharacterTable);
REX_GLOBAL(LoadoutLightTable, ScreenBCharacterLightTable);
REX_GLOBAL(uint8_t[kScreenBDescriptorBytes], ScreenBSaveDescriptor);
REX_GLOBAL(rex::be<uint32_t>, ScreenBSaveBuffer);
REX_GLOBAL(PlayerLoadouts, ScreenBSnapshot);
REX_GLOBAL(rex::be<float>, ScreenBDepthShift);
REX_GLOBAL(rex::be<float>, ScreenBFadeSpeed);
REX_GLOBAL(rex::be<int32_t>, ScreenBShownSkill);
REX_GLOBAL(Vec4, ScreenBLightDirection);
REX_GLOBAL(ScreenBTintTable, ScreenBTints);
REX_GLOBAL(rex::be<int32_t>, ScreenBHoldFlag);
REX_GLOBAL(rex::be<int32_t>, ScreenBDirty);
REX_GLOBAL(rex::be<int32_t>, ScreenBCostume);
REX_GLOBAL(rex::be<int32_t>, ScreenBCharacter);
REX_GLOBAL(rex::be<float>, ScreenBCharacterLight);
REX_GLOBAL(ScreenBFileTable, ScreenBData);
REX_GLOBAL(Matrix44, ScreenBModelMatrix);
REX_GLOBAL(ScreenBTaskTable, ScreenBTasks);
REX_GLOBAL(rex::be<uint32_t>, ScreenBModelInstance);
REX_GLOBAL(rex::be<uint32_t>, ScreenBModelHandle);
REX_GLOBAL(rex::be<uint32_t>, ScreenBModelData);
REX_GLOBAL(rex::be<uint32_t>, ScreenBMotionData);
REX_GLOBAL(ScreenBDataPtrTable, ScreenBDataPtr);
REX_GLOBAL(ScreenBSpriteSetTable, ScreenBSpriteSheets);
REX_GLOBAL(ScreenBFileTable, ScreenBFiles);

namespace {

// The faults reported in this visit (host bookkeeping only).
std::unordered_set<uint32_t> screen_b_reports;

void ScreenBCharactersFill() {
  LoadoutCharacterTable& table = *gCharacterTable;
  // Row 0's motion id doubles as the mark that the tables are filled, so later calls return at
  // once. The base it comes from must therefore not be 0.
  if (table[0].motion != 0) return;
  for (int32_t c = 0; c < kHubCharacters; ++c) {
    LoadoutCharacter& row = table[c];
    row.unlock_bit = static_cast<uint8_t>(c);
    row.motion = static_cast<int16_t>(loadout::kCharacterMotionBase + c);
    // One costume each: the ids of a second one would be files the large menu loads (1749 to 1751).
    for (int32_t k = 0; k < kScreenBCostumes; ++k) {
      // Ids are spaced by eight per character, so character 2's model is the base plus 16. The
      // other costumes hold -1.
      row.models[k] = k == 0 ? static_cast<int16_t>(loadout::kCharacterModelBase + kScreenBCostumes * c) : -1;
      row.packages[k] = k == 0 ? static_cast<int16_t>(loadout::kCharacterPackageBase + kScreenBCostumes * c) : -1;
    }
    (*ScreenBCharacterLightTable)[c] = static_cast<float>(c % 4) * 8.0f;
  }
}

}  // namespace

ViewParams& ScreenBView() { return *gHubViewParamsB; }

uint32_t ScreenBViewAddress() { return gHubViewParamsB.address(); }

uint32_t ScreenBRecord() { return HubActiveRecord(); }

const LoadoutCharacter& ScreenBCharacterRow(int32_t character) {
  ScreenBCharactersFill();
  return (*gCharacterTable)[character];
}

float ScreenBCharacterCentre() {
  ScreenBCharactersFill();
  const int32_t c = *ScreenBCharacter;
  // A character outside the table counts as 0, which leaves just the base.
  const float value = c >= 0 && c < kHubCharacters ? (*ScreenBCharacterLightTable)[c].Get() : 0.0f;
  return value + loadout::kCharacterLightBase;
}

const SkillRecord* ScreenBSkill(int32_t id) {
  // An empty slot is normal and returns without a log line; the other refusals below are faults.
  if (id == kLoadoutEmpty) return nullptr;
  const SkillRecord* record = id >= 0 && id < kOwnedSkillIds ? SkillRecordOf(id) : nullptr;
  if (record != nullptr) return record;
  // The cast keeps skill keys below 0x10000, clear of the sprite and image keys: id -2 becomes
  // 0xFFFE.
  if (ScreenBFirstReport(static_cast<uint16_t>(id))) {
    rex::log::Get("frontend").error("loadout: skill id {} is not a skill; its slot shows as empty", id);
  }
  return nullptr;
}

// The insert reports true only when the key was not yet in the set, so asking also marks the fault
// as reported.
bool ScreenBFirstReport(uint32_t key) { return screen_b_reports.insert(key).second; }

void ScreenBReportsReset() { screen_b_reports.clear(); }

int32_t ScreenBSkillCost(const SkillRecord& skill) { return SkillVariant(skill); }

int32_t ScreenBSlotSkill(int32_t slot) {
  const uint32_t record = ScreenBRecord();
  const int32_t c = *ScreenBCharacter;
  if (record == 0 || c < 0 || c >= kHubCharacters) return kLoadoutEmpty;
  // `slot` is used as an index unchecked, so callers keep it from 0 to kLoadoutSlots - 1.
  const int32_t id = PlayerLoadoutsOf(record).loadouts[c][slot];
  return ScreenBSkill(id) != nullptr ? id : kLoadoutEmpty;
}

int32_t ScreenBFilledSlots() {
  int32_t n = 0;
  while (n < kLoadoutSlots && ScreenBSlotSkill(n) != kLoadoutEmpty) ++n;
  return n;
}

int32_t ScreenBFilledCost() {
  int32_t cost = 0;
  // ScreenBSkill cannot be null here, because the count stops before the first slot whose id is
  // refused. With costs 2, 1, 3, an empty slot and then 4, the sum is 6.
  for (int32_t j = 0; j < ScreenBFilledSlots(); ++j) cost += ScreenBSkillCost(*ScreenBSkill(ScreenBSlotSkill(j)));
  return cost;
}
