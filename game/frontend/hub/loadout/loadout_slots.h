// Sub-screen B's loadout rules: emptying a slot (with every slot whose skill
// needs the skill that goes), filling one and packing the filled slots first,
// and the check that says whether a skill may go into a slot and why not. They
// work on the shown character's loadout in the selected player record and keep
// the slots' picture files in step with it.
#pragma once

#include <cstdint>

struct SkillRecord;

// What SkillPlacementCheck answers.
inline constexpr int32_t kPlacementAllowed = 0;
inline constexpr int32_t kPlacementNoneLeft = 1;  // the group's allowance or the owned copies are used up
inline constexpr int32_t kPlacementNoRoom = 2;    // the other skills leave less capacity than it costs
inline constexpr int32_t kPlacementNeedsPrerequisite = 3;

// The skill a skill needs in the loadout (+12), 0 for none.
int32_t LoadoutSkillPrerequisite(const SkillRecord& skill);
// Its group (+5), 0 for none, and how many skills of the group a loadout holds (bits 4-6 of +4).
int32_t LoadoutSkillGroup(const SkillRecord& skill);
int32_t LoadoutSkillAllowance(const SkillRecord& skill);

// Empties slot k of character c; `replacement` is the skill about to take its
// place (-1 when the slot only empties). When the last copy of a skill goes
// and is not replaced by itself or its pair, every slot whose skill needs it
// empties too. The slot's picture file is released.
void ScreenBSlotRemove(int32_t slot, int32_t character, int32_t replacement);
// Empties slot k as above, puts `skill` there (-1 leaves it empty) with the
// chooser's picture file, and packs the filled slots first.
void ScreenBSlotSet(int32_t slot, int32_t character, int32_t skill);
// Whether `skill` may go into `slot` of ScreenBCharacter in the selected
// record: kPlacementAllowed or the reason it may not. Changes nothing.
int32_t SkillPlacementCheck(int32_t slot, int32_t skill);
