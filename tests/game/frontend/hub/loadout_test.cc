// Sub-screen B over the real loader, task manager and draw list: it opens
// from the hub on its files, suspends the hub, asks for the shown
// character's files and uncovers after 50 frames; a change of character or
// costume asks for exactly the files it needs; the slot panel stacks the
// skills by cost; a hostile record opens on a valid character and shows
// nothing for its bad ids; leaving gives every file back. The model viewer's
// tests are in loadout_viewer_test.cc.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/frontend/hub/loadout/loadout_gauge.h"
#include "game/frontend/hub/loadout/loadout_scene.h"
#include "game/render/state/draw_state.h"
#include "game/ui/dialog/dialog_globals.h"
#include "tests/game/frontend/hub/loadout_fixture.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::DriveUntil;
using qvr1::testing::LoadoutTest;

constexpr int32_t kLoadoutPictureBase = loadout::kSkillPictureBase;

// Character c's model and package file of costume k, and its motion file.
int32_t LoadoutModelFileId(int32_t c, int32_t k) { return 1500 + 8 * c + k; }
// Model and package ids step by 8 per character, leaving room for costumes 0 to 7 without overlap.
// Character 3 in costume 0 has model 1524 and package 1724.
int32_t LoadoutPackageFileId(int32_t c, int32_t k) { return 1700 + 8 * c + k; }
// The motion id does not depend on the costume: character 3 uses 1903 in every one.
int32_t LoadoutMotionFileId(int32_t c) { return 1900 + c; }

// Follows two links: the animation task's work names a target task, and the element lies in that
// target's work at the same offset. The reference points into guest memory, so it shows later
// changes by the tasks.
SpriteElementWork& LoadoutElementOf(uint32_t anim) {
  const uint32_t target = rex::GuestPtr<SpriteAnimWork>(anim + kSpriteTaskWorkOffset)->target;
  return *rex::GuestPtr<SpriteElementWork>(target + kSpriteTaskWorkOffset);
}

TEST_F(LoadoutTest, OpensFromTheHubOnItsFilesAndUncoversAfter50Frames) {
  const int16_t a = SkillOf(1, 0), b = SkillOf(3, 1);
  SetLoadout(3, {a, b});
  Loadouts().character = 3;
  OpenLoadout();
  EXPECT_TRUE(transition_->Covering());
  EXPECT_EQ(transition_->Record().draw_callback, rex::GuestAddressOfFunction<&HubCoverDraw>());
  // Order matters in this comparison: the base files come first, then the pictures of the two
  // placed skills in slot order, then the model, package and motion of the shown character. Empty
  // slots ask for nothing.
  EXPECT_EQ(Requests(),
            (std::vector<int32_t>{910, 911, 2325, 2326, 904, 905, 539, 540, 912, 1328, 2572, kLoadoutPictureBase + a,
                                  kLoadoutPictureBase + b, LoadoutModelFileId(3, 0), LoadoutPackageFileId(3, 0),
                                  LoadoutMotionFileId(3)}));
  for (const rex::be<uint32_t>& task : *HubTasks) EXPECT_EQ(task, 0u);  // the hub is suspended
  for (int32_t slot = 0; slot <= loadout::kLastBaseSlot; ++slot) EXPECT_NE((*ScreenBData)[slot], 0u) << slot;
  EXPECT_EQ(*ScreenBCharacter, 3);
  EXPECT_EQ(*ScreenBSlotCursor, -1);
  // The snapshot must equal the live loadouts on opening, since it is what a declined save is put
  // back from.
  EXPECT_EQ(std::memcmp(ScreenBSnapshot.get(), &Loadouts(), sizeof(PlayerLoadouts)), 0);
  const uint32_t character = (*ScreenBTasks)[9];
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(character)->priority, loadout::kElementPriorityBase + 7);  // the table's row
  // The image index is the character's number added to the first character image, so character 3
  // shows the fourth image of that run.
  EXPECT_EQ(ScreenBImageOf(character).image, 3u + loadout::kCharacterFirstImage);

  // Stops one frame short of the opening time, so that the single HubFrame below pins the exact
  // frame on which browsing begins.
  HubFrames(loadout::kOpeningFrames - 1);
  EXPECT_TRUE(LoadoutIn<&ScreenBStateOpen>(Main()));
  constexpr int32_t kShownType = 3;
  // The type is set just before the uncovering frame. Uncovering that wrote a type of its own
  // would be caught by the check below.
  transition_->Reset(kShownType);
  HubFrame();
  EXPECT_TRUE(LoadoutIn<&ScreenBStateBrowse>(Main()));
  EXPECT_TRUE(transition_->Uncovering());
  EXPECT_EQ(transition_->Record().type, kShownType) << "the type is kept";

  // The loader task's entry going back to 0 is the sign that the character's files are all in; the
  // picture pointers are not checked before that.
  DriveUntil([] { HubFrame(); }, [] { return (*ScreenBTasks)[loadout::kTaskLoader] == 0; }, "the character's files");
  EXPECT_NE((*ScreenBDataPtr)[loadout::kPtrFirstPicture], 0u);
  EXPECT_NE((*ScreenBDataPtr)[loadout::kPtrFirstPicture + 1], 0u);
  EXPECT_EQ((*ScreenBData)[loadout::kFirstPictureSlot + 2], 0u);
  EXPECT_TRUE(LoadoutIn<&ScreenBSpriteAnimTask>((*ScreenBTasks)[loadout::kTaskFirstIcon + 1]));
  // The task of an empty slot still exists but is parked on StubNoOp, so its entry in ScreenBTasks
  // stays usable when a skill is placed later.
  EXPECT_TRUE(LoadoutIn<&StubNoOp>((*ScreenBTasks)[loadout::kTaskFirstIcon + 2]));
  EXPECT_TRUE(LoadoutIn<&ScreenBGaugePost>((*ScreenBTasks)[loadout::kTaskGauge]));
}

TEST_F(LoadoutTest, AChangeOfCharacterOrCostumeAsksForExactlyItsFiles) {
  const int16_t a = SkillOf(2, 0), b = SkillOf(2, 1), c = SkillOf(5, 2);
  SetLoadout(0, {a});
  SetLoadout(4, {b, c});
  SetLoadout(7, {});
  OpenLoadout();
  // Characters 4 and 7 with both sets of four costumes (the character table gives each character one).
  LoadoutCharacterTable& table = *gCharacterTable;
  // Copies of the two rows, taken before the loop overwrites their ids and written back at the end
  // of the test.
  const LoadoutCharacter rows[] = {table[4], table[7]};
  for (const int32_t character : {4, 7}) {
    for (int32_t k = 0; k < kScreenBCostumes; ++k) {
      table[character].models[k] = static_cast<int16_t>(LoadoutModelFileId(character, k));
      table[character].packages[k] = static_cast<int16_t>(LoadoutPackageFileId(character, k));
    }
  }
  // Each case starts from the state the one before it left behind, so the order of the rows is
  // part of the test.
  struct Case {
    bool settled;  // the files of the case before are in
    int32_t character, costume, costume_only;
    std::vector<int32_t> requests;
    bool slot_files;  // the loader task waits for slot pictures first
  };
  // A costume change leaves out the skill pictures but asks for the motion again. The second and
  // third cases start while character 4's pictures are still on their way, so the loader task has
  // to collect them even for character 7, which has no skills. The last two start settled and skip
  // that wait.
  const Case cases[] = {
      {true,
       4,
       0,
       0,
       {kLoadoutPictureBase + b, kLoadoutPictureBase + c, LoadoutModelFileId(4, 0), LoadoutPackageFileId(4, 0),
        LoadoutMotionFileId(4)},
       true},
      {false,
       4,
       4,
       1,
       {LoadoutModelFileId(4, 4), LoadoutPackageFileId(4, 4), LoadoutMotionFileId(4)},
       true},  // the pictures are still due
      {false,
       7,
       4,
       0,
       {LoadoutModelFileId(7, 4), LoadoutPackageFileId(7, 4), LoadoutMotionFileId(7)},
       true},  // and still collected
      {true, 7, 5, 1, {LoadoutModelFileId(7, 5), LoadoutPackageFileId(7, 5), LoadoutMotionFileId(7)}, false},
      {true, 7, 0, 0, {LoadoutModelFileId(7, 0), LoadoutPackageFileId(7, 0), LoadoutMotionFileId(7)}, false},
  };
  for (const Case& k : cases) {
    if (k.settled) {
      // Settled cases let the loader task finish first. Without this wait the pictures of an
      // earlier case would still be due and slot_files would be true.
      DriveUntil([] { HubFrame(); }, [] { return (*ScreenBTasks)[loadout::kTaskLoader] == 0; }, "the files");
    }
    // Taking the list here discards the requests made so far, so the comparison below sees just
    // those of this reload.
    Requests();
    *ScreenBCharacter = k.character;
    *ScreenBCostume = k.costume;
    ScreenBCharacterReload(k.costume_only);
    EXPECT_EQ(Requests(), k.requests) << k.character << " " << k.costume;
    const uint32_t loader = (*ScreenBTasks)[loadout::kTaskLoader];
    EXPECT_EQ(LoadoutIn<&ScreenBStateSlotFiles>(loader), k.slot_files) << k.character << " " << k.costume;
  }
  DriveUntil([] { HubFrame(); }, [] { return (*ScreenBTasks)[loadout::kTaskLoader] == 0; }, "the last files");
  // Character 4's pictures arrived after the change to character 7, so this proves that late files
  // are given back and not left in the slots.
  for (int32_t slot = loadout::kFirstPictureSlot; slot < loadout::kCandidateSlot; ++slot) {
    EXPECT_EQ((*ScreenBData)[slot], 0u) << "character 7 has no skills: slot " << slot;
  }
  table[4] = rows[0];
  table[7] = rows[1];
}

TEST_F(LoadoutTest, LeavingGivesEveryFileAndBlockBack) {
  SetLoadout(0, {SkillOf(1, 0), SkillOf(1, 1)});
  // The number of handles is taken with the hub's menu open and B not yet entered, which makes it
  // the figure to return to after leaving.
  const int32_t hub_handles = [this] {
    OpenToMenu();
    return qvr1::testing::HandlesTaken();
  }();
  // Enters B through the menu: right moves the cursor, the move is waited out, and the bottom
  // button then confirms the entry.
  HubFrameWith(0, PadBtnRight);
  HubFrames(hub::kMoveFrames);
  HubFrameWith(PadBtnBottom);
  DriveUntil([] { HubFrame(); }, [] { return LoadoutIn<&ScreenBStateOpen>(Main()); }, "B's set-up");
  DriveUntil([] { HubFrame(); }, [] { return (*ScreenBTasks)[loadout::kTaskLoader] == 0; }, "the character");
  // Makes sure B really held handles of its own; otherwise the equality after leaving would prove
  // nothing.
  EXPECT_GT(qvr1::testing::HandlesTaken(), hub_handles);
  // Leaves directly, without the exit question or the save dialog, so the test covers the release
  // alone.
  ScreenBLeaveToHub(Main());
  HubFrames(hub::kReturnFrames);
  EXPECT_TRUE(HubIn<&HubStateSelect>());
  EXPECT_EQ(Work().entry, loadout::kHubEntry);
  EXPECT_EQ(qvr1::testing::HandlesTaken(), hub_handles);
  // Requests count separately from handles: a file still being loaded when B closes has to be
  // given up as well.
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  EXPECT_EQ(*ScreenBModelHandle, 0u);
  for (const rex::be<uint32_t>& task : *ScreenBTasks) EXPECT_EQ(task, 0u);
}

TEST_F(LoadoutTest, AHostileRecordOpensOnAValidCharacterAndShowsNothingForItsBadIds) {
  qvr1::testing::LogCapture log;
  const int16_t good = SkillOf(2, 3);
  Loadouts().character = 99;
  // One valid id followed by two beyond the skill ids and a negative one, so that a check of the
  // upper bound alone would not pass.
  SetLoadout(0, {good, 300, 400, -7});
  OpenLoadout();
  DriveUntil([] { HubFrame(); }, [] { return (*ScreenBTasks)[loadout::kTaskLoader] == 0; }, "the character");
  // Running further frames gives a message repeated per frame the chance to show up; the counts of
  // 1 below depend on it.
  HubFrames(3);  // the panel and gauge read the slots every frame
  EXPECT_EQ(*ScreenBCharacter, 0);
  EXPECT_EQ(log.Count("loadout: the record's character 99 is not 0 to 22; character 0 is shown"), 1u);
  for (int32_t id : {300, 400, -7}) {
    EXPECT_EQ(log.Count("loadout: skill id " + std::to_string(id) + " is not a skill; its slot shows as empty"), 1u);
  }
  EXPECT_NE((*ScreenBData)[loadout::kFirstPictureSlot], 0u);
  // Slots 1 to 3 hold the bad ids and the rest are empty; both kinds must end with no picture and
  // with parked tasks.
  for (int32_t k = 1; k < kLoadoutSlots; ++k) {
    EXPECT_EQ((*ScreenBData)[loadout::kFirstPictureSlot + k], 0u) << k;
    EXPECT_TRUE(LoadoutIn<&StubNoOp>((*ScreenBTasks)[loadout::kTaskFirstIcon + k])) << k;
    EXPECT_TRUE(LoadoutIn<&StubNoOp>((*ScreenBTasks)[loadout::kTaskFirstPicture + k])) << k;
  }
  EXPECT_EQ(Loadouts().loadouts[0][1], 300) << "the record keeps what it holds";

  // The information panel with the stock overlay: a stock byte of 255 names no image of the package.
  rex::GuestPtr<SaveRecord>(rex::GuestAddressOf(gDialog->record_area))->params_progress[good] = 255;
  *ScreenBShownSkill = good;
  // Drawing needs room for its records, so the scratch range is pointed at a buffer of
  // kScratchRecords entries; it is zeroed again below, before the buffer goes out of scope.
  const qvr1::testing::GuestBuffer scratch(kScratchRecords * sizeof(PositionedDrawRecord));
  const uint32_t start = scratch.address();
  const uint32_t end = start + kScratchRecords * static_cast<uint32_t>(sizeof(PositionedDrawRecord));
  *gDrawScratch = {start, end, start, end};
  // A real package is loaded, so the panel's own image is valid and the stock overlay is the one
  // thing that can be refused. The order is request, frames until it is out, take the handle, then
  // read the data address.
  const uint32_t request = LoaderRequest(kPanelPackageEntry, 0, 1);
  qvr1::testing::LoaderRig::FramesUntilOut(request);
  const uint32_t handle = LoaderTakeHandle(request);
  const uint32_t package = LoadedDataAt(handle).data;
  (*ScreenBDataPtr)[0] = package;
  const uint32_t panel = (*ScreenBTasks)[loadout::kTaskInfoPanel];
  ScreenBImageOf(panel).mode = kScreenBImageWithStock;
  ScreenBImageOf(panel).package = package;
  ScreenBImageOf(panel).image = 5u;
  // Clearing the list first makes the count below cover just the two panel draws.
  DrawListClear();
  // The second draw meets the same bad overlay again, which shows that the panel itself is still
  // drawn while the message appears once.
  ScreenBBankDraw(panel);
  ScreenBBankDraw(panel);
  EXPECT_EQ(gDrawList->count, 2) << "the panel's image twice, no overlay";
  EXPECT_EQ(log.Count("loadout: stock image 318 lies outside its package; nothing is drawn"), 1u);
  DrawListClear();
  *gDrawScratch = {0, 0, 0, 0};
  (*ScreenBDataPtr)[0] = 0u;
  // The handle was taken by the test, so the test gives it back, after the entry in ScreenBDataPtr
  // that pointed at its data has been zeroed.
  LoaderReleaseData(handle);
}

TEST_F(LoadoutTest, RefusedFilesAreStoredAs0AndTheEditorOpensWithoutThem) {
  qvr1::testing::LogCapture log;
  SetLoadout(0, {SkillOf(1, 0)});
  // The last base file and the slot picture cannot be requested.
  recorder_.stand_ins["LoaderRequest"] = [](qvr1::testing::StepArguments arguments) -> std::optional<StepValue> {
    // The first argument is the file id. The two chosen ids get the loader's refusal value; an
    // empty result leaves other requests to the real loader, which is why the rest of the screen
    // still opens.
    const int32_t id = std::get<int32_t>(arguments[0]);
    if (id == 1328 || id == kLoadoutPictureBase + SkillOf(1, 0)) return StepValue{kLoaderNoRecord};
    return std::nullopt;
  };
  OpenLoadout();
  EXPECT_EQ((*ScreenBFiles)[loadout::kFirstPictureSlot], 0u);
  EXPECT_EQ((*ScreenBDataPtr)[5], 0u);
  EXPECT_EQ(log.Count("loadout: file 1328 could not be requested; it stays empty"), 1u);
  // The loader task must finish although one picture will never arrive; if it waited on the
  // refused file, this loop would not end in time.
  DriveUntil([] { HubFrame(); }, [] { return (*ScreenBTasks)[loadout::kTaskLoader] == 0; }, "the character");
  HubFrames(loadout::kOpeningFrames);
  EXPECT_TRUE(LoadoutIn<&ScreenBStateBrowse>(Main()));
  EXPECT_EQ((*ScreenBDataPtr)[loadout::kPtrFirstPicture], 0u);
  // The slot holds a valid skill, so its task keeps the drawing function and is not parked on
  // StubNoOp as for a bad id. The drawing function itself has to cope with the missing package.
  EXPECT_TRUE(LoadoutIn<&ScreenBBankDraw>((*ScreenBTasks)[loadout::kTaskFirstPicture]))
      << "an image task without a package draws nothing";
}

TEST_F(LoadoutTest, TheSlotPanelStacksTheSkillsByCostAndHighlightsTheCursorSlot) {
  const int16_t one = SkillOf(1, 2), three = SkillOf(3, 0), two = SkillOf(2, 4);
  SetLoadout(0, {one, three, two});
  OpenLoadout();
  DriveUntil([] { HubFrame(); }, [] { return (*ScreenBTasks)[loadout::kTaskLoader] == 0; }, "the character");
  *ScreenBSlotCursor = 1;
  // The refresh is called after the cursor is set so that the panel is laid out again with slot 1
  // highlighted.
  ScreenBSlotsRefresh();
  const float p0 = loadout::kPanelStart, u = loadout::kCostUnit, h = loadout::kCostStep;
  // A slot's height is the cost of the slots before it in units, plus one step for each point of
  // its own cost above 1. With costs 1, 3 and 2 that gives 0, then 1 unit + 2 steps, then 1 + 3 =
  // 4 units + 1 step.
  const float ys[] = {p0, p0 + u + 2 * h, p0 + 4 * u + h};
  // Icons come in pairs: 27 + 2 * index is the plain one and the next image the highlighted one.
  // Slots 0 and 2 use 31 and 35, while the cursor slot uses 28.
  const int32_t icons[] = {27 + 2 * 2, 28 + 2 * 0, 27 + 2 * 4};
  const uint32_t sheet0 = (*ScreenBSpriteSheets)[0];
  const uint32_t table = rex::GuestPtr<SpriteSheet>(sheet0)->image_table;
  for (int32_t k = 0; k < 3; ++k) {
    const uint32_t icon = (*ScreenBTasks)[loadout::kTaskFirstIcon + k];
    EXPECT_FLOAT_EQ(LoadoutElementOf(icon).position.y, ys[k]) << k;
    // The element stores the address of its shape entry, not an index, so the expected value is
    // the table's address plus the index times the entry size.
    EXPECT_EQ(LoadoutElementOf(icon).desc.entry, table + static_cast<uint32_t>(icons[k]) * sizeof(ShapeEntry)) << k;
    EXPECT_FLOAT_EQ(ScreenBImageOf((*ScreenBTasks)[loadout::kTaskFirstPicture + k]).y, ys[k]) << k;
  }
  for (int32_t k = 3; k < kLoadoutSlots; ++k) {
    EXPECT_TRUE(LoadoutIn<&StubNoOp>((*ScreenBTasks)[loadout::kTaskFirstFrame + k])) << k;
  }
}

using LoadoutFadeTest = qvr1::testing::GuestTest;

// The level is kept in the w of the third tint and the speed in ScreenBFadeSpeed; a step adds one
// to the other, clamps to 0 and 1, and clears the speed at an end.
TEST_F(LoadoutFadeTest, MovesTheLevelBySpeedAndStopsAtTheEnds) {
  struct Case {
    float level, speed;
    std::vector<float> levels;
  };
  // Levels are compared exactly, so the lists hold the rounded float sums, such as 0.90000004.
  // From there a step of 0.3 would pass 1 and is cut to 1.0. The repeated last value shows that a
  // further step changes nothing.
  const Case cases[] = {
      {0.0f, 0.25f, {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
      {0.0f, 0.3f, {0.3f, 0.6f, 0.90000004f, 1.0f, 1.0f}},
      {1.0f, -0.3f, {0.7f, 0.39999998f, 0.099999964f, 0.0f, 0.0f}},
      {0.4f, 0.0f, {0.4f, 0.4f}},
  };
  for (const Case& c : cases) {
    (*ScreenBTints)[2].w = c.level;
    *ScreenBFadeSpeed = c.speed;
    for (float expected : c.levels) {
      ScreenBFadeStep(0);
      EXPECT_EQ(ScreenBFadeLevel(), expected) << c.level << " by " << c.speed;
    }
    // Reaching either end sets the speed to 0, which is also how a finished fade can be told from
    // a running one. The last case starts at 0 and stays there.
    EXPECT_EQ(*ScreenBFadeSpeed, 0.0f);
  }
}

}  // namespace
