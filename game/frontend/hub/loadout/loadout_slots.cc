/*
 * Edits and tests one character's row of slots in the selected player record. A slot is three
 * parallel entries, the skill id, the loaded picture and the picture's pointer, which have to move
 * and empty together. Filling a slot first empties it, which can cascade to skills that depend on
 * the old one, then writes the new entries and closes the holes. The placement check runs similar
 * dependency rules on a local copy of the ids, so it can answer before anything is changed.
 */
#include "game/frontend/hub/loadout/loadout_slots.h"

#include <array>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/frontend/hub/loadout/constants.h"
#include "game/frontend/hub/loadout/loadout_file_tasks.h"
#include "game/frontend/hub/loadout/loadout_records.h"
#include "game/frontend/hub/player_record.h"
#include "game/services/loader/loader.h"
#include "rex/cpu/registration.h"

namespace {

// Skill 148 is also satisfied, and counted, by its pair 147.
constexpr int32_t kLoadoutPairFirst = 147;
constexpr int32_t kLoadoutPairSecond = 148;
// The sum of skill costs that one loadout can hold.
constexpr int32_t kLoadoutCapacity = 7;

using LoadoutSlotIds = std::array<int32_t, kLoadoutSlots>;

// Both numbers index the loadout array directly, so the public functions test them here before
// touching it.
bool LoadoutSlotValid(int32_t slot, int32_t character) {
  return slot >= 0 && slot < kLoadoutSlots && character >= 0 && character < kHubCharacters;
}

// Whether a slot holding `held` satisfies prerequisite `needed`.
bool LoadoutSatisfies(int32_t held, int32_t needed) {
  // This works one way: a held 147 satisfies a need for 148, but a held 148 does not satisfy a
  // need for 147.
  return held == needed || (needed == kLoadoutPairSecond && held == kLoadoutPairFirst);
}

// Whether `a` and `b` are the same skill for a replacement (147 and 148 are one).
bool LoadoutSameSkill(int32_t a, int32_t b) {
  const auto paired = [](int32_t x, int32_t y) { return x == kLoadoutPairFirst && y == kLoadoutPairSecond; };
  // Unlike LoadoutSatisfies, this holds in both directions.
  return a == b || paired(a, b) || paired(b, a);
}

// The slot's skill id as stored; an id that is no skill counts as empty.
int32_t LoadoutSlotAt(const PlayerLoadouts& loadouts, int32_t character, int32_t slot) {
  const int32_t id = loadouts.loadouts[character][slot];
  // An id returned from here that is not kLoadoutEmpty has a skill record, which is why
  // LoadoutPruned and SkillPlacementCheck dereference ScreenBSkill without a test.
  return ScreenBSkill(id) != nullptr ? id : kLoadoutEmpty;
}

// The removal of one slot; `removing` marks the slots a caller up the cascade
// is already emptying, so that a table whose skills need each other ends.
void LoadoutRemove(PlayerLoadouts& loadouts, int32_t slot, int32_t character, int32_t replacement, uint32_t removing) {
  const int32_t gone = LoadoutSlotAt(loadouts, character, slot);
  // A stored id that is no skill is overwritten with kLoadoutEmpty, and no cascade starts from it.
  if (gone == kLoadoutEmpty) {
    loadouts.loadouts[character][slot] = kLoadoutEmpty;
    return;
  }
  // Two skills that need each other would otherwise recurse without end. With them in slots 0 and
  // 1, removing slot 0 passes mask 1, slot 1 raises it to 3, and slot 0 is then skipped.
  removing |= 1u << slot;
  int32_t copies = 0;
  for (int32_t j = 0; j < kLoadoutSlots; ++j) {
    const int32_t held = LoadoutSlotAt(loadouts, character, j);
    // The slot itself is still filled at this point, so the count is at least 1, and exactly 1
    // means that the last copy is going.
    if (held == gone || (gone == kLoadoutPairFirst && held == kLoadoutPairSecond)) ++copies;
  }
  if (copies == 1 && !LoadoutSameSkill(gone, replacement)) {
    for (int32_t j = 0; j < kLoadoutSlots; ++j) {
      if ((removing & (1u << j)) != 0) continue;
      const SkillRecord* dependent = ScreenBSkill(LoadoutSlotAt(loadouts, character, j));
      if (dependent == nullptr) continue;
      const int32_t needed = LoadoutSkillPrerequisite(*dependent);
      if (needed == gone || (gone == kLoadoutPairFirst && needed == kLoadoutPairSecond)) {
        LoadoutRemove(loadouts, j, character, replacement, removing);
      }
    }
  }
  loadouts.loadouts[character][slot] = kLoadoutEmpty;
  // The slot gives up its picture file, and the pointer is cleared with it so that it does not
  // outlast the file.
  ScreenBFileDrop(loadout::kFirstPictureSlot + slot);
  (*ScreenBDataPtr)[loadout::kPtrFirstPicture + slot] = 0u;
}

// Moves slot `from`'s skill and picture into slot `to`.
void LoadoutSlotMove(PlayerLoadouts& loadouts, int32_t character, int32_t from, int32_t to) {
  // The source slot keeps its entries, so the caller has to overwrite or clear them.
  loadouts.loadouts[character][to] = loadouts.loadouts[character][from];
  (*ScreenBData)[loadout::kFirstPictureSlot + to] = (*ScreenBData)[loadout::kFirstPictureSlot + from];
  (*ScreenBDataPtr)[loadout::kPtrFirstPicture + to] = (*ScreenBDataPtr)[loadout::kPtrFirstPicture + from];
}

// Closes the holes so that the filled slots come first; no reference changes hands.
void LoadoutPack(PlayerLoadouts& loadouts, int32_t character) {
  constexpr int32_t last = kLoadoutSlots - 1;
  // Going from right to left, everything to the right of j is already packed, so one shift closes
  // the hole at j. A, empty, B becomes A, B, empty.
  for (int32_t j = last - 1; j >= 0; --j) {
    if (LoadoutSlotAt(loadouts, character, j) != kLoadoutEmpty) continue;
    for (int32_t from = j + 1; from <= last; ++from) LoadoutSlotMove(loadouts, character, from, from - 1);
    // After the shift the last slot duplicates its neighbour. Its picture entries are zeroed and
    // not dropped, because the reference now belongs to the slot on the left.
    loadouts.loadouts[character][last] = kLoadoutEmpty;
    (*ScreenBData)[loadout::kFirstPictureSlot + last] = 0u;
    (*ScreenBDataPtr)[loadout::kPtrFirstPicture + last] = 0u;
  }
}

// The shown character's slots with `slot` emptied and every skill whose
// prerequisite is then missing taken out, pass after pass until none goes.
LoadoutSlotIds LoadoutPruned(const PlayerLoadouts& loadouts, int32_t character, int32_t slot) {
  LoadoutSlotIds ids{};
  for (int32_t j = 0; j < kLoadoutSlots; ++j) ids[j] = LoadoutSlotAt(loadouts, character, j);
  ids[slot] = kLoadoutEmpty;
  // One removal can strand another skill. If C needs B and B needs A, losing A takes B out and
  // then C, perhaps a pass later when C stands before B. The loop ends because each repeat follows
  // at least one emptied slot.
  for (bool removed = true; removed;) {
    removed = false;
    for (int32_t& id : ids) {
      if (id == kLoadoutEmpty) continue;
      const int32_t needed = LoadoutSkillPrerequisite(*ScreenBSkill(id));
      if (needed == 0) continue;
      bool found = false;
      for (int32_t held : ids) found = found || (held != kLoadoutEmpty && LoadoutSatisfies(held, needed));
      if (found) continue;
      id = kLoadoutEmpty;
      removed = true;
    }
  }
  return ids;
}

}  // namespace

int32_t LoadoutSkillPrerequisite(const SkillRecord& skill) { return skill.prerequisite; }

int32_t LoadoutSkillGroup(const SkillRecord& skill) { return skill.group; }

// The result is 0 to 7; bits of 0xB5, for example, give 0xB & 7 = 3. SkillPlacementCheck refuses a
// skill whose allowance is 0.
int32_t LoadoutSkillAllowance(const SkillRecord& skill) { return (skill.variant_bits >> 4) & 7; }

// Leaves a hole where the slot was; packing is done by ScreenBSlotSet.
void ScreenBSlotRemove(int32_t slot, int32_t character, int32_t replacement) {
  const uint32_t record = ScreenBRecord();
  if (record == 0 || !LoadoutSlotValid(slot, character)) return;
  LoadoutRemove(PlayerLoadoutsOf(record), slot, character, replacement, 0);
}

void ScreenBSlotSet(int32_t slot, int32_t character, int32_t skill) {
  const uint32_t record = ScreenBRecord();
  if (record == 0 || !LoadoutSlotValid(slot, character)) return;
  // The new skill is passed as the replacement, so putting the same skill or its pair back does
  // not empty the slots that depend on it. This function does not test whether the placement is
  // allowed.
  ScreenBSlotRemove(slot, character, skill);
  PlayerLoadouts& loadouts = PlayerLoadoutsOf(record);
  if (skill != kLoadoutEmpty) {
    const uint32_t picture = (*ScreenBData)[loadout::kCandidateSlot];
    // The chooser and the slot now both hold this picture. Without the extra count, dropping it
    // from one would release it under the other.
    if (picture != 0) LoadedDataAt(picture).count = LoadedDataAt(picture).count + 1;
    (*ScreenBData)[loadout::kFirstPictureSlot + slot] = picture;
    (*ScreenBDataPtr)[loadout::kPtrFirstPicture + slot] = (*ScreenBDataPtr)[loadout::kPtrCandidate];
    loadouts.loadouts[character][slot] = static_cast<int16_t>(skill);
  }
  // Packing can move the skill just placed, so it may end up in a lower slot than the one asked
  // for.
  LoadoutPack(loadouts, character);
}

int32_t SkillPlacementCheck(int32_t slot, int32_t skill) {
  const uint32_t record = ScreenBRecord();
  const int32_t character = *ScreenBCharacter;
  const SkillRecord* candidate = ScreenBSkill(skill);
  // Missing record, unknown skill and bad slot are answered like a used-up skill.
  if (record == 0 || candidate == nullptr || !LoadoutSlotValid(slot, character)) return kPlacementNoneLeft;
  // Working on the pruned ids means the skill being replaced, and those that would fall with it,
  // no longer use capacity, allowance or stock.
  const LoadoutSlotIds ids = LoadoutPruned(PlayerLoadoutsOf(record), character, slot);
  const int32_t cost = ScreenBSkillCost(*candidate);
  // Group 0 means no group, so it becomes -1; otherwise two skills without a group would use up
  // each other's allowance.
  const int32_t group = LoadoutSkillGroup(*candidate) != 0 ? LoadoutSkillGroup(*candidate) : -1;
  int32_t allowance = LoadoutSkillAllowance(*candidate);
  int32_t needed = LoadoutSkillPrerequisite(*candidate);
  int32_t stock = rex::GuestPtr<SaveRecord>(record)->params_progress[skill];
  int32_t capacity = kLoadoutCapacity;
  for (int32_t held : ids) {
    if (held == kLoadoutEmpty) continue;
    const SkillRecord& placed = *ScreenBSkill(held);
    // With costs 3 and 2 placed, 7 - 5 = 2 remains: a candidate costing 2 fits and one costing 3
    // does not.
    capacity -= ScreenBSkillCost(placed);
    if (needed != 0 && LoadoutSatisfies(held, needed)) needed = 0;
    // A copy of the same skill counts even without a group, and one that matches on both counts is
    // taken off once.
    if (LoadoutSkillGroup(placed) == group || held == skill) --allowance;
    if (held == skill) --stock;
  }
  // The order decides which reason is reported when several apply: supply first, then room, then
  // the prerequisite.
  if (allowance < 1 || stock < 1) return kPlacementNoneLeft;
  if (capacity < cost) return kPlacementNoRoom;
  if (needed != 0) return kPlacementNeedsPrerequisite;
  return kPlacementAllowed;
}

REX_FUNC(SkillPlacementCheck);
