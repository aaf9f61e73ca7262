// The loadout rules over a small skill table: emptying a slot takes the
// skills that need the one that goes (147 and 148 as a pair), filling one
// packs the filled slots first and hands the chooser's picture over with a
// reference of its own, and the placement check gives its reasons.
#include <gtest/gtest.h>

#include <vector>

#include "game/frontend/hub/loadout/loadout_slots.h"
#include "game/services/loader/loader.h"
#include "tests/game/frontend/hub/loadout_fixture.h"

namespace {

using qvr1::testing::DriveUntil;
using qvr1::testing::LoadoutTest;

// The skills of the tables: B needs A, M needs N needs A, C and D need each
// other, P1 and P2 need 147 and 148, G1 to G3 share group 5.
constexpr int16_t kA = 10, kB = 11, kX = 12, kY = 13, kM = 14, kN = 15, kC = 16, kD = 17, kP1 = 18, kP2 = 19;
// The roles of these ids come from their rows in kSlotsSkills: kBig costs 6, kOne costs 1 with
// stock and allowance of 7 so that it can be placed repeatedly, kTwo costs 2, and kNone has a
// stock of 0.
constexpr int16_t kBig = 20, kOne = 21, kTwo = 22, kG1 = 23, kG2 = 24, kG3 = 25, kNone = 26, kNeeds148 = 27;
// kNoSkill has no row in the table and lies outside the skill ids, so the rules must treat a slot
// holding it like one holding kEmpty.
constexpr int16_t kFirst = 147, kSecond = 148, kNoSkill = 300, kEmpty = kLoadoutEmpty;
constexpr int32_t kShown = 3;

struct SlotsSkill {
  int16_t id;
  int32_t cost, group, allowance, prerequisite, stock;
};
// Columns follow SlotsSkill: id, cost, group, allowance, prerequisite, stock. A group or
// prerequisite of 0 means none. The kG3 row reads as cost 1, group 5, allowance 2, no prerequisite
// and one copy owned.
constexpr SlotsSkill kSlotsSkills[] = {
    {kA, 1, 0, 1, 0, 2},        {kB, 1, 0, 1, kA, 1},     {kX, 1, 0, 1, 0, 1},
    {kY, 1, 0, 1, 0, 1},        {kM, 1, 0, 1, kN, 1},     {kN, 1, 0, 1, kA, 1},
    {kC, 1, 0, 1, kD, 1},       {kD, 1, 0, 1, kC, 1},     {kP1, 1, 0, 1, kFirst, 1},
    {kP2, 1, 0, 1, kSecond, 1}, {kBig, 6, 0, 1, 0, 1},    {kOne, 1, 0, 7, 0, 7},
    {kTwo, 2, 0, 1, 0, 1},      {kG1, 1, 5, 1, 0, 1},     {kG2, 1, 5, 1, 0, 1},
    {kG3, 1, 5, 2, 0, 1},       {kNone, 1, 0, 1, 0, 0},   {kNeeds148, 1, 0, 1, kSecond, 1},
    {kFirst, 1, 0, 1, 0, 1},    {kSecond, 1, 0, 1, 0, 1},
};

class LoadoutSlotsTest : public LoadoutTest {
 protected:
  // The base set-up runs first because the loop writes through skills_ and the dialog's record
  // area. Skill properties go into the skill table, while the owned copies go into the save
  // record, indexed by the same skill id.
  void SetUp() override {
    LoadoutTest::SetUp();
    SaveRecord& record = *rex::GuestPtr<SaveRecord>(rex::GuestAddressOf(gDialog->record_area));
    for (const SlotsSkill& s : kSlotsSkills) {
      SkillRecord& r = rex::GuestPtr<SkillRecord>(skills_->address())[s.id];
      // Cost sits in the low four bits and allowance in the high four, so neither may exceed 15.
      // kOne packs to 1 | 7 << 4 = 0x71 and kBig to 6 | 1 << 4 = 0x16.
      r.variant_bits = static_cast<uint8_t>(s.cost | (s.allowance << 4));
      r.group = static_cast<uint8_t>(s.group);
      r.prerequisite = static_cast<uint16_t>(s.prerequisite);
      record.params_progress[s.id] = static_cast<uint8_t>(s.stock);
    }
    *HubPlayerIndex = 0;
    (*HubPlayerRecords)[0] = rex::GuestAddressOf(gDialog->record_area);
    *ScreenBCharacter = kShown;
  }
  // Copies the row out of big-endian storage into host integers, so it can be compared with a
  // plain vector. The whole row is returned, empty slots included.
  static std::vector<int16_t> Shown() {
    std::vector<int16_t> ids;
    for (const rex::be<int16_t>& id : Loadouts().loadouts[kShown]) ids.push_back(id);
    return ids;
  }
  // Fills an expected list up to the full row with kEmpty, so a comparison also proves that the
  // slots behind the last skill were cleared.
  static std::vector<int16_t> Padded(std::vector<int16_t> ids) {
    ids.resize(kLoadoutSlots, kEmpty);
    return ids;
  }
};

TEST_F(LoadoutSlotsTest, SettingAndEmptyingSlotsTakesTheDependentsAndPacks) {
  struct Case {
    const char* name;
    std::vector<int16_t> loadout;
    std::vector<std::pair<int32_t, int16_t>> sets;  // (slot, skill), -1 empties
    std::vector<int16_t> expected;
  };
  // In the chain case, emptying slot 2 removes kA, which takes kN, which takes kM although it
  // stands in front; kX then moves to slot 0. With both 147 and 148 placed, removing 148 takes kP2
  // but leaves kP1, whereas swapping one of the pair for the other keeps both dependents. The kC
  // and kD case also shows that a circular need comes to an end.
  const Case cases[] = {
      {"the prerequisite goes with its dependent", {kA, kB}, {{0, kEmpty}}, {}},
      {"a second copy keeps the dependent", {kA, kA, kB}, {{0, kEmpty}}, {kA, kB}},
      {"a chain goes whatever its order", {kM, kN, kA, kX}, {{2, kEmpty}}, {kX}},
      {"147 replaced by 148 keeps what needs either", {kFirst, kP1, kP2}, {{0, kSecond}}, {kSecond, kP1, kP2}},
      {"148 replaced by 147 keeps what needs either", {kSecond, kP2}, {{0, kFirst}}, {kFirst, kP2}},
      {"147 replaced by another takes what needs either", {kFirst, kP1, kP2, kX}, {{0, kY}}, {kY, kX}},
      {"148 counts alone when 147 is there too", {kSecond, kFirst, kP2, kP1}, {{0, kEmpty}}, {kFirst, kP1}},
      {"a skill set in a hole moves up when the front empties", {kA, kX}, {{2, kY}, {0, kEmpty}}, {kX, kY}},
      {"a replacement by another skill takes the dependents", {kA, kB, kX}, {{0, kY}}, {kY, kX}},
      {"emptying an empty slot changes nothing", {kA, kX}, {{4, kEmpty}}, {kA, kX}},
      {"skills that need each other both go", {kC, kD, kX}, {{0, kEmpty}}, {kX}},
      {"an id that is no skill counts as empty", {kNoSkill, kA, kY}, {{2, kX}}, {kA, kX}},
  };
  for (const Case& c : cases) {
    SetLoadout(kShown, c.loadout);
    // The sets run in order on the same row. For the hole case, kY first joins {kA, kX} in slot 2,
    // and emptying slot 0 then moves both remaining skills up one place.
    for (const auto& [slot, skill] : c.sets) ScreenBSlotSet(slot, kShown, skill);
    EXPECT_EQ(Shown(), Padded(c.expected)) << c.name;
  }
}

TEST_F(LoadoutSlotsTest, PlacementCheckGivesItsReasons) {
  struct Case {
    const char* name;
    std::vector<int16_t> loadout;
    int32_t slot;
    int16_t skill;
    int32_t expected;
  };
  // The rows bracket the room at a total cost of 7: six cost-1 skills accept another cost 1 but
  // refuse a cost 2. Placing kBig over kA in {kM, kN, kA} counts 6, as kN and kM would go with kA;
  // over kX in {kN, kA, kX} it counts 6 + 2 = 8 and is refused. Here 147 meets a need for 148 but
  // not the reverse, which is stricter than the swap rule tested above.
  const Case cases[] = {
      {"a skill replacing itself", {kX}, 0, kX, kPlacementAllowed},
      {"the one owned copy placed elsewhere", {kX}, 1, kX, kPlacementNoneLeft},
      {"no copy owned", {}, 0, kNone, kPlacementNoneLeft},
      {"the group's allowance used up", {kG1}, 1, kG2, kPlacementNoneLeft},
      {"room left in the group's allowance", {kG1}, 1, kG3, kPlacementAllowed},
      {"a cost-2 skill after six cost-1 skills", {kOne, kOne, kOne, kOne, kOne, kOne}, 6, kTwo, kPlacementNoRoom},
      {"a cost-1 skill after six cost-1 skills", {kOne, kOne, kOne, kOne, kOne, kOne}, 6, kOne, kPlacementAllowed},
      {"the prerequisite missing", {kX}, 1, kB, kPlacementNeedsPrerequisite},
      {"the prerequisite present", {kA}, 1, kB, kPlacementAllowed},
      {"148 needed and 147 placed", {kFirst}, 1, kNeeds148, kPlacementAllowed},
      {"147 needed is not met by 148", {kSecond}, 1, kP1, kPlacementNeedsPrerequisite},
      {"the dependents of the replaced slot cost nothing", {kM, kN, kA}, 2, kBig, kPlacementAllowed},
      {"the dependents of another slot still cost", {kN, kA, kX}, 2, kBig, kPlacementNoRoom},
      {"an id that is no skill costs nothing", {kNoSkill}, 1, kBig, kPlacementAllowed},
      {"the allowance is tested before the room", {kBig, kX}, 2, kX, kPlacementNoneLeft},
  };
  for (const Case& c : cases) {
    SetLoadout(kShown, c.loadout);
    EXPECT_EQ(SkillPlacementCheck(c.slot, c.skill), c.expected) << c.name;
    // The check has to work out the dependents that would go without removing them, so the row is
    // compared again after each answer.
    EXPECT_EQ(Shown(), Padded(c.loadout)) << c.name << ": the check changed the loadout";
  }
}

TEST_F(LoadoutSlotsTest, PicturesFollowTheirSlotsAndTheSetSkillKeepsItsOwnReference) {
  SetLoadout(kShown, {kA, kX});
  Loadouts().character = kShown;
  OpenLoadout();
  DriveUntil([] { HubFrame(); }, [] { return (*ScreenBDataPtr)[loadout::kPtrFirstPicture + 1] != 0u; },
             "the slot pictures");
  // Handles are noted before the edit, so the later checks can tell a picture that moved with its
  // skill from one that was loaded again.
  const uint32_t x_picture = (*ScreenBData)[loadout::kFirstPictureSlot + 1];
  ScreenBFileRequest(loadout::kCandidateSlot, loadout::kSkillPictureBase + kY);
  DriveUntil([] { HubFrame(); }, [] { return ScreenBFileOver(loadout::kCandidateSlot); }, "the candidate picture");
  (*ScreenBDataPtr)[loadout::kPtrCandidate] = ScreenBFileTake(loadout::kCandidateSlot);
  const uint32_t candidate = (*ScreenBData)[loadout::kCandidateSlot];
  ASSERT_NE(candidate, 0u);
  // The count is read while the chooser alone has added kY's picture, giving the base for the
  // exact comparisons below.
  const int32_t references = LoadedDataAt(candidate).count;

  // kY takes over the candidate's picture in slot 2. Emptying slot 0 then shifts kX's picture to
  // slot 0 and kY's to slot 1, so the handles must follow the packing.
  ScreenBSlotSet(2, kShown, kY);
  ScreenBSlotSet(0, kShown, kEmpty);

  EXPECT_EQ(Shown(), Padded({kX, kY}));
  EXPECT_EQ((*ScreenBData)[loadout::kFirstPictureSlot + 0], x_picture);
  EXPECT_EQ((*ScreenBData)[loadout::kFirstPictureSlot + 1], candidate);
  EXPECT_EQ((*ScreenBDataPtr)[loadout::kPtrFirstPicture + 1], (*ScreenBDataPtr)[loadout::kPtrCandidate]);
  EXPECT_EQ((*ScreenBData)[loadout::kFirstPictureSlot + 2], 0u);
  // Exactly one more reference: the slot took its own when it was set, and moving from slot 2 to
  // slot 1 neither added nor dropped one.
  EXPECT_EQ(LoadedDataAt(candidate).count, references + 1);
  // Dropping the candidate gives up the chooser's reference. If the slot had merely borrowed the
  // handle, its picture would be released here while still on display.
  ScreenBFileDrop(loadout::kCandidateSlot);
  EXPECT_EQ(LoadedDataAt(candidate).count, references);  // the slot's picture stays loaded
}

}  // namespace
