// Sub-screen B's keys over the real hub, loader and panel widget: browsing
// steps through the unlocked characters (a record with none ends the search)
// and the costumes (a character without the other set keeps its costume);
// editing starts on the first empty slot or the last filled one, removes a
// skill with the ones that need it, opens the detail list on a filled slot;
// the chooser loads the highlighted skill's picture, places a pick, explains
// a refusal, follows the held shoulder and closes back to the edit.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/frontend/hub/loadout/loadout_chooser.h"
#include "game/frontend/hub/loadout/loadout_edit.h"
#include "game/frontend/widgets/panel_widget.h"
#include "tests/game/frontend/hub/loadout_fixture.h"

namespace {

using qvr1::testing::DriveUntil;
using qvr1::testing::LoadoutTest;

// The tests act on two kinds of state: the dialog's record area, which they rewrite in place
// between cases, and B's guest globals such as the character, costume and slot cursor. Browse
// comes first in each test, since it opens B and discards the sounds of opening; after it every
// expected sound belongs to the keys under test.
class LoadoutKeysTest : public LoadoutTest {
 protected:
  // Opens B on character `c` with this loadout and runs it into browsing.
  void Browse(int32_t c, std::vector<int16_t> loadout) {
    // The record is filled before the hub opens, so B's set-up already finds the loadout,
    // character and unlock mask in it.
    SetLoadout(c, std::move(loadout));
    Loadouts().character = static_cast<int16_t>(c);
    // Bits 0 to 22 are set, one for each character, so all 23 are unlocked.
    Record().fighter_mask = 0x7FFFFFu;
    OpenLoadout();
    Settle();
    HubFrames(loadout::kOpeningFrames);
    ASSERT_TRUE(LoadoutIn<&ScreenBStateBrowse>(Main()));
    Sounds();
  }
  // Runs until the shown character's files are in.
  void Settle() {
    // The loader task's slot goes back to 0 when its work ends. The number of frames that takes is
    // not fixed, so this waits on the slot instead of counting.
    DriveUntil([] { HubFrame(); }, [] { return (*ScreenBTasks)[loadout::kTaskLoader] == 0; }, "the character");
  }
  static SaveRecord& Record() { return *rex::GuestPtr<SaveRecord>(rex::GuestAddressOf(gDialog->record_area)); }
  // Makes a skill limited to one per loadout, with `stock` copies owned. The flag is ORed in
  // because the low bits of the same byte hold the cost, 1 to 7: a skill of cost 2 becomes 0x12
  // and still costs 2. The stock is stored in one byte, so it must stay within 0 to 255.
  static void Placeable(int16_t skill, int32_t stock) {
    rex::GuestPtr<SkillRecord>(*gSkillTable)[skill].variant_bits |= 0x10;  // one of it per loadout
    Record().params_progress[skill] = static_cast<uint8_t>(stock);
  }
  static ScreenBImageWork& Info() { return ScreenBImageOf((*ScreenBTasks)[loadout::kTaskInfoPanel]); }
};

TEST_F(LoadoutKeysTest, BrowsingStepsThroughTheUnlockedCharactersOnly) {
  Browse(5, {});
  struct Case {
    uint32_t mask;
    int32_t from;
    uint16_t side;
    int32_t expected;
  };
  // With only 3 and 9 unlocked, right from 3 passes 4 to 8 and stops on 9, and left passes 2 to 0,
  // wraps to 22 and comes down to 9 as well. With only 3 unlocked the search returns to its start;
  // with an empty mask it has to end without finding anything.
  const Case cases[] = {
      {0x7FFFFF, 5, PadBtnRight, 6},
      {0x7FFFFF, 0, PadBtnLeft, 22},
      {0x7FFFFF, 22, PadBtnRight, 0},
      {(1u << 3) | (1u << 9), 3, PadBtnRight, 9},
      {(1u << 3) | (1u << 9), 3, PadBtnLeft, 9},
      {1u << 3, 3, PadBtnRight, 3},
      {0, 3, PadBtnLeft, 3},
  };
  for (const Case& c : cases) {
    Record().fighter_mask = c.mask;
    *ScreenBCharacter = c.from;
    *ScreenBCostume = 2;
    // The side goes in as a key repeat, not as a press, which is how browsing reads it.
    HubFrameWith(0, c.side);
    EXPECT_EQ(*ScreenBCharacter, c.expected) << c.from << " " << c.mask;
    // The move sound is heard even when the search ends on the character it started from.
    EXPECT_EQ(Sounds(), std::vector<int32_t>{loadout::kSoundMove}) << c.from << " " << c.mask;
    EXPECT_EQ(*ScreenBCostume, c.expected == c.from ? 2 : 0) << "a new character starts on its first costume";
    Settle();
  }
}

TEST_F(LoadoutKeysTest, CostumeKeysFollowTheCharactersFiles) {
  Browse(4, {});
  // A reference into the shared character table, so B sees the edits made below. The copy taken
  // next puts the row back at the end for whatever runs later.
  LoadoutCharacter& row = (*gCharacterTable)[4];
  const LoadoutCharacter table_row = row;
  // A character with both sets of four costumes (the character table gives each character one).
  LoadoutCharacter kept = row;
  for (int32_t k = 0; k < kScreenBCostumes; ++k) {
    // Costume 0 keeps its own id and the others get the ids that follow it, so no costume is left
    // at -1 unless a case asks for it.
    kept.models[k] = static_cast<int16_t>(kept.models[0] + k);
    kept.packages[k] = static_cast<int16_t>(kept.packages[0] + k);
  }
  struct Case {
    const char* name;
    int32_t from;
    int32_t missing;  // a costume whose model file is -1, or -1 for none
    uint16_t key;
    int32_t expected;
  };
  // Costumes 0 to 3 are one set and 4 to 7 the other. The trigger steps within a set and falls
  // back to its first costume at the end or at a missing model: from 1 with 2 missing it gives 0.
  // The shoulder changes sets and drops the variant, so 1 goes to 4 and 5 goes to 0.
  const Case cases[] = {
      {"the next variant", 0, -1, PadBtnRightTrigger, 1},
      {"after the fourth variant the first", 3, -1, PadBtnRightTrigger, 0},
      {"after the last variant the character has the first", 1, 2, PadBtnRightTrigger, 0},
      {"a character with one costume keeps it", 0, 1, PadBtnRightTrigger, 0},
      {"the other set, on its first variant", 1, -1, PadBtnRightShoulder, 4},
      {"back from the other set", 5, -1, PadBtnRightShoulder, 0},
      {"no other set: the costume stays", 2, 4, PadBtnRightShoulder, 2},
      {"both keys at once do nothing", 0, -1, PadBtnRightTrigger | PadBtnRightShoulder, 0},
  };
  for (const Case& c : cases) {
    // Starting from the full row each time keeps one case's missing model out of the next.
    row = kept;
    if (c.missing >= 0) row.models[c.missing] = -1;
    *ScreenBCostume = c.from;
    // Discards the requests of earlier loads, so the check below sees only those this key causes.
    Requests();
    HubFrameWith(c.key);
    EXPECT_EQ(*ScreenBCostume, c.expected) << c.name;
    // A 16-bit -1 has 0xFFFF in its low half whatever the upper half of the id holds, so only the
    // low half is compared.
    for (int32_t id : Requests()) EXPECT_NE(id & 0xFFFF, 0xFFFF) << c.name << ": no request for file -1";
    Settle();
  }
  row = table_row;
}

TEST_F(LoadoutKeysTest, EditingStartsWhereASkillCanGoAndBackLeavesTheCursor) {
  const int16_t one = SkillOf(1, 0), three = SkillOf(3, 0), four = SkillOf(4, 0);
  Browse(2, {});
  struct Case {
    std::vector<int16_t> loadout;
    int32_t cursor;
  };
  // Costs 1 + 3 leave room, so the cursor takes the first empty slot, 2. Costs 3 + 4 and seven
  // skills of cost 1 both come to 7, which leaves none, so it takes the last filled slot, 1 or 6.
  const Case cases[] = {
      {{}, 0},
      {{one, three}, 2},
      {{three, four}, 1},
      {{one, one, one, one, one, one, one}, 6},
  };
  for (const Case& c : cases) {
    SetLoadout(2, c.loadout);
    HubFrameWith(PadBtnBottom);
    EXPECT_TRUE(LoadoutIn<&ScreenBStateEdit>(Main()));
    EXPECT_EQ(*ScreenBSlotCursor, c.cursor) << c.loadout.size();
    EXPECT_EQ((*ScreenBTints)[0].x, loadout::kDimming);
    HubFrameWith(PadBtnStart);
    EXPECT_TRUE(LoadoutIn<&ScreenBStateBrowse>(Main()));
    EXPECT_EQ(*ScreenBSlotCursor, -1);
    EXPECT_EQ(Sounds(), (std::vector<int32_t>{loadout::kSoundConfirm, loadout::kSoundBack}));
  }
}

TEST_F(LoadoutKeysTest, RemovingASkillTakesItsDependentsAndMovesTheCursorBack) {
  const int16_t a = SkillOf(1, 0), b = SkillOf(2, 0);
  rex::GuestPtr<SkillRecord>(*gSkillTable)[b].prerequisite = static_cast<uint16_t>(a);  // b needs a
  Browse(6, {a, b});
  // The two skills cost 3 together, so editing starts on empty slot 2 and two steps up reach slot
  // 0.
  HubFrameWith(PadBtnBottom);
  HubFrameWith(0, PadBtnUp);
  HubFrameWith(0, PadBtnUp);
  ASSERT_EQ(*ScreenBSlotCursor, 0);
  HubFrameWith(0, PadBtnUp);  // slot 0 is the top
  // The third step up adds no sound, as the cursor did not move.
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{loadout::kSoundConfirm, loadout::kSoundMove, loadout::kSoundMove}));
  HubFrameWith(PadBtnRightFace);
  EXPECT_EQ(Sounds(), std::vector<int32_t>{loadout::kSoundRemove});
  for (const rex::be<int16_t>& id : Loadouts().loadouts[6]) EXPECT_EQ(id, kLoadoutEmpty);
  EXPECT_EQ(*ScreenBSlotCursor, 0);
  EXPECT_EQ(*ScreenBDirty, 1);
  // This holds only for images 15, 16 and 17: 16 gives 15 + 1, while 18 would give 15 + 0 and
  // fail.
  EXPECT_EQ(Info().image, 15u + (Info().image - 15u) % 3u) << "an empty slot shows one of the hints";
}

TEST_F(LoadoutKeysTest, TheDetailListOpensOnAFilledSlotAndClosesBackToTheEdit) {
  Browse(8, {SkillOf(2, 3)});
  HubFrameWith(PadBtnBottom);
  ASSERT_EQ(*ScreenBSlotCursor, 1);
  HubFrameWith(PadBtnLeftFace);  // an empty slot has no details
  EXPECT_TRUE(LoadoutIn<&ScreenBStateEdit>(Main()));
  HubFrameWith(0, PadBtnUp);
  HubFrameWith(PadBtnLeftFace);
  ASSERT_TRUE(LoadoutIn<&ScreenBStateDetail>(Main()));
  // Left is sent once as a repeat and once as a press; neither may close the list.
  HubFrameWith(0, PadBtnLeft);
  HubFrameWith(PadBtnLeft);
  EXPECT_TRUE(LoadoutIn<&ScreenBStateDetail>(Main()));
  HubFrameWith(PadBtnBottom);
  // The detail list and the chooser close through the same state, which returns to the edit after
  // its closing frames.
  EXPECT_TRUE(LoadoutIn<&ScreenBStateChooseEnd>(Main()));
  HubFrames(loadout::kClosingFrames);
  EXPECT_TRUE(LoadoutIn<&ScreenBStateEdit>(Main()));
  EXPECT_EQ(*ScreenBSlotCursor, 0);
}

TEST_F(LoadoutKeysTest, TheChooserLoadsTheHighlightPlacesAPickExplainsARefusalAndCloses) {
  const int16_t have = SkillOf(1, 1), other = SkillOf(2, 1), none = SkillOf(1, 2);
  Placeable(have, 1);
  Placeable(other, 1);
  Placeable(none, 0);
  Browse(11, {have});
  HubFrameWith(PadBtnBottom);
  ASSERT_EQ(*ScreenBSlotCursor, 1);
  HubFrameWith(PadBtnBottom);
  ASSERT_TRUE(LoadoutIn<&ScreenBStateChoose>(Main()));
  // The chooser was opened from an empty slot, so it is adding a skill.
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(Main())->work[kScreenBAddingWord], 1u);
  EXPECT_EQ(*gPanelKind, 3);
  int32_t group = 0, member = 0;
  ScreenBCharacterGroup(11, group, member);
  EXPECT_EQ(group * 10 + member, 13) << "character 11 is group 1, member 3";
  ScreenBCharacterGroup(22, group, member);
  EXPECT_EQ(group * 10 + member, 34) << "character 22 is group 3, member 4";
  // Drops the requests made so far, so the highlight's picture must be the only one in the check
  // below.
  Requests();

  *gPanelChoice = -2;
  HubFrame();
  EXPECT_EQ(Info().image, 40u) << "the entry without a skill";
  *gPanelChoice = other;
  HubFrame();
  EXPECT_EQ(Requests(), std::vector<int32_t>{loadout::kSkillPictureBase + other});
  *gPanelResult = other;
  // The test plays the panel's part by writing its result; B sets it back to -1 once it has dealt
  // with the pick. That waits for the highlighted skill's picture, so the frame count is open.
  DriveUntil([] { HubFrame(); }, [] { return *gPanelResult == -1; }, "the pick once its picture is in");
  EXPECT_EQ(Info().mode, kScreenBImageWithStock);
  EXPECT_EQ(Loadouts().loadouts[11][1], other);
  EXPECT_EQ(*ScreenBSlotCursor, 2) << "adding goes on with the next slot";
  EXPECT_EQ(*ScreenBDirty, 1);

  *gPanelChoice = none;
  HubFrame();
  *gPanelResult = none;
  // A refused pick is also taken back to -1, but the slot stays empty and the chooser stays open.
  DriveUntil([] { HubFrame(); }, [] { return *gPanelResult == -1; }, "the refused pick");
  EXPECT_EQ(Loadouts().loadouts[11][2], kLoadoutEmpty);
  EXPECT_EQ(Info().image, 18u) << "none of it left";
  EXPECT_TRUE(LoadoutIn<&ScreenBStateChoose>(Main()));

  // The shoulder is set as held, not pressed: the shift and the fade last only while it is down
  // and are undone in the frame after its release.
  HubPad().held = PadBtnRightShoulder;
  HubFrame();
  EXPECT_EQ(*ScreenBDepthShift, loadout::kHoldDepth);
  EXPECT_EQ((*ScreenBTints)[1].w, loadout::kHoldAlpha);
  HubPad().held = 0;
  HubFrame();
  EXPECT_EQ(*ScreenBDepthShift, 0.0f);
  EXPECT_EQ((*ScreenBTints)[1].w, 1.0f);

  *gPanelResult = -3;
  HubFrame();
  EXPECT_TRUE(LoadoutIn<&ScreenBStateChooseEnd>(Main()));
  HubFrames(loadout::kClosingFrames);
  EXPECT_TRUE(LoadoutIn<&ScreenBStateEdit>(Main()));
  const std::vector<int32_t> sounds = Sounds();
  const std::vector<int32_t> expected{loadout::kSoundConfirm, loadout::kSoundRefused};
  // The sounds have piled up since browsing began, so this looks for the placed pick's confirm
  // directly followed by the refusal, with others allowed before and after.
  EXPECT_TRUE(std::search(sounds.begin(), sounds.end(), expected.begin(), expected.end()) != sounds.end());
}

}  // namespace
