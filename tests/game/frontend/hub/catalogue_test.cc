// Sub-screen D over the real hub, loader, panel widget and script interpreter:
// loading gives back an earlier visit; browsing shows the picture of the skill
// under the widget's cursor (only the last of quick moves is loaded), the
// fixed picture and nothing, and leaves to the hub; the draw test and the
// draw entry's prompt; a confirmed draw plays the scene in a context of its
// own, offers the seeded rewards in their rows, saves the choice and plays the
// closing scene before the catalogue comes back; a draw without a free context
// or without a candidate goes back to browsing. The reward pick is checked
// against an independent model of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/tasks/stub_no_op.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/script/engine/script_records.h"
#include "tests/game/frontend/hub/catalogue_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::CatalogueTest;
using qvr1::testing::DriveUntil;

// Drives sub-screen D frame by frame through the pad and the panel widget's words, then checks its
// state function, its tasks, its loader slots and the requests and sounds heard. Most tests open
// the catalogue first; those that draw then fill the player record in the dialog's record area.
// ForgetHeard sets where the next list of requests begins, so its place among the steps matters.
// In the numbers used here, skill s has its picture in entry 2045 + s, and a low bit n of the
// unlock mask opens skill 205 + n.
constexpr int32_t kSkill = 10;

// State word of a script context by slot: the tests read 0 as free and any other value as in use.
int32_t ContextState(int32_t slot) { return ScriptContextAt(ScriptContextAddress(slot)).state; }

// No renderer here: D's draw-list pass is parked, so the reward cursor's bars are never drawn.
void DrawListIdle() {
  // The list ends at the tail record inside the task list itself, so the walk stops at that
  // address and never treats it as a task.
  const uint32_t tail = gTaskList.address() + offsetof(TaskList, tail);
  for (uint32_t task = gTaskList->head.next; task != tail; task = rex::GuestPtr<TaskRecord>(task)->next) {
    TaskRecord& t = *rex::GuestPtr<TaskRecord>(task);
    // Both fields must match: the class alone would also stop D's screen task, whose state
    // function the tests still follow.
    if (t.priority == catalogue::kDrawListPriority && t.class_bits == catalogue::kClassBits) {
      t.update = rex::GuestAddressOfFunction<&StubNoOp>();
    }
  }
}

TEST_F(CatalogueTest, LoadingRequestsTheBaseFilesAndGivesBackAnEarlierVisit) {
  OpenCatalogue();
  CursorOn(kSkill);
  PictureSettles();
  // Without a loaded picture the check for cleared data below would pass for this slot even if
  // nothing had been given back.
  ASSERT_NE((*ScreenDData)[catalogue::kPictureSlot], 0u);
  *ScreenDPoolBlock = PoolAllocTagged(kSaveRecordSize, 0, "catalogue test", 1);
  ForgetHeard();
  ScreenDLoad();
  EXPECT_EQ(Requests(), (std::vector<int32_t>{910, 911, 2325, 2326, 539, 540, 912, 1328, 2572}));
  // The base files have only been requested at this point, so every data slot, the earlier
  // picture's included, must read 0.
  EXPECT_TRUE(std::all_of(std::begin(*ScreenDData), std::end(*ScreenDData), [](uint32_t h) { return h == 0; }));
  // These slots are filled on demand, by browsing or by a draw; loading must leave no request
  // pending in them.
  for (int32_t slot = catalogue::kPictureSlot; slot <= catalogue::kLastDrawSlot; ++slot) {
    EXPECT_EQ((*ScreenDRequests)[slot], 0u) << slot;
  }
  EXPECT_EQ(*ScreenDPoolBlock, 0u);
}

TEST_F(CatalogueTest, BrowsingShowsThePictureOfTheSkillUnderTheCursor) {
  OpenCatalogue();
  const Vec4 place = ScreenDPicturePlace();
  // Quick moves: each drops the request before it, only the last one is shown.
  for (const int32_t skill : {kSkill + 2, kSkill + 1, kSkill}) CursorOn(skill);
  // Skills 12, 11 and 10 map to entries 2057, 2056 and 2055. All three were requested, but the
  // slot keeps only the last request, which is why skill 10 is the one shown.
  EXPECT_EQ(Requests(), (std::vector<int32_t>{2057, 2056, 2055}));
  EXPECT_EQ(*gPanelChoice, -1) << "the word is consumed";
  PictureSettles();
  EXPECT_EQ(*ScreenDSelection, kSkill);
  EXPECT_EQ(Picture().mode, kScreenDPictureWithStock);
  EXPECT_EQ(Picture().package_param, 0x30000u + 60u);
  EXPECT_EQ(Picture().package, (*ScreenDContent)[catalogue::kContentShown]);
  EXPECT_NE(Picture().package, 0u);
  EXPECT_FLOAT_EQ(Picture().x, place.x - catalogue::kPictureShift);

  // The fixed picture comes from a package that is already in, so it appears within the same frame
  // and no loader wait is needed.
  CursorOn(catalogue::kPanelFixedPicture);
  EXPECT_EQ(Picture().mode, kScreenDPicturePlain);
  EXPECT_EQ(Picture().image, catalogue::kFixedPictureImage);
  EXPECT_EQ(Picture().package_param, 0x23000u);
  EXPECT_FLOAT_EQ(Picture().x, place.x) << "the fixed picture is not shifted";
  EXPECT_EQ((*ScreenDData)[catalogue::kPictureSlot], 0u) << "the skill's picture is given back";

  // No settling between these two moves: the picture's request must still be on its way when the
  // cursor leaves, so that dropping it is what gets tested.
  CursorOn(kSkill);
  CursorOn(catalogue::kPanelLeft);
  EXPECT_EQ((*ScreenDRequests)[catalogue::kPictureSlot], 0u) << "the pending picture is dropped";
  // kPanelLeft is not consumed as a skill is, so D reads it again each frame; the repeats show
  // that handling it more than once changes nothing.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(Picture().mode, kScreenDPictureHidden);
    EXPECT_EQ(*ScreenDSelection, catalogue::kSelectionNone);
    EXPECT_EQ(*gPanelChoice, catalogue::kPanelLeft) << "the word stays until the widget changes it";
    HubFrame();
  }
}

TEST_F(CatalogueTest, LeavingHandsTheScreenBackToTheHubAndOtherChoicesAreDropped) {
  OpenCatalogue();
  // Clears the cover left from opening, so that the one found at the end can only come from
  // leaving.
  transition_->Reset();
  *gPanelResult = kSkill;
  // A skill as the panel's result is consumed, but only kPanelLeft leaves the catalogue.
  HubFrame();
  EXPECT_EQ(*gPanelResult, -1);
  EXPECT_TRUE(DIn<&ScreenDStateBrowse>());
  EXPECT_EQ((*HubTasks)[hub::kMainSlot], 0u) << "the hub stays suspended";
  *gPanelResult = catalogue::kPanelLeft;
  HubFrame();
  EXPECT_EQ(*gPanelResult, -1);
  EXPECT_TRUE(DIn<&StubNoOp>()) << "D idles until the hub releases it";
  EXPECT_NE((*HubTasks)[hub::kMainSlot], 0u) << "the hub is re-created";
  EXPECT_TRUE(transition_->Covering());
  EXPECT_EQ(transition_->Record().draw_callback, rex::GuestAddressOfFunction<&HubCoverDraw>());
}

// ScreenDItemPending answers 1 when skills 229 to 234 are all in stock and at least one unlocked
// candidate has a stock of 0. It is called on the record directly, so the catalogue need not be
// open.
TEST_F(CatalogueTest, ADrawNeedsTheSixStocksAndAnUnlockedCandidateNotInStock) {
  struct Case {
    const char* name;
    uint32_t mask;
    std::vector<std::pair<int32_t, uint8_t>> stocks;  // changed from the drawable record
    int32_t expected;
  };
  // Mask 1 << 3 opens skill 208. Mask 0x3 opens 205 and 206, so stocking both leaves no candidate.
  // Bits 22 and 23 are passed over: skill 227, which follows on from the low bits' skills, hangs
  // on bit 24.
  const Case cases[] = {
      {"an open candidate", 1u << 3, {}, 1},
      {"a missing required stock", 1u << 3, {{231, 0}}, 0},
      {"bits 22 and 23 open nothing", (1u << 22) | (1u << 23), {}, 0},
      {"bit 24 opens skill 227", 1u << 24, {}, 1},
      {"skill 227 in stock", 1u << 24, {{227, 2}}, 0},
      {"every unlocked candidate in stock", 0x3u, {{205, 1}, {206, 1}}, 0},
  };
  for (const Case& c : cases) {
    // DrawableRecord sets only the mask and the six required stocks, so a candidate stocked by one
    // case would carry over into the next.
    std::memset(gDialog->record_area, 0, sizeof(gDialog->record_area));
    DrawableRecord(c.mask);
    // Applied after DrawableRecord, which would otherwise set the missing stock of 231 back to 1.
    for (const auto& [id, stock] : c.stocks) Record().params_progress[id] = stock;
    EXPECT_EQ(ScreenDItemPending(rex::GuestAddressOf(gDialog->record_area)), c.expected) << c.name;
  }
  EXPECT_EQ(ScreenDItemPending(0), 0) << "no record";
}

TEST_F(CatalogueTest, TheDrawEntryAsksOnlyWithoutAShownPictureAndWhenADrawIsAllowed) {
  OpenCatalogue();
  CursorOn(catalogue::kDrawEntrySkill);
  EXPECT_TRUE(DIn<&ScreenDStateBrowse>()) << "no draw is allowed";
  // The draw entry is skill 228, hence entry 2273: when it cannot ask, it behaves like any other
  // skill and loads its picture.
  EXPECT_EQ(Requests(), std::vector<int32_t>{2273});
  DrawableRecord(1u << 0);
  ForgetHeard();
  CursorOn(catalogue::kDrawEntrySkill);
  EXPECT_TRUE(DIn<&ScreenDStateBrowse>()) << "its picture is shown";
  EXPECT_EQ(Requests(), std::vector<int32_t>{2273});
  // Moving off the list hides the picture, which meets the second condition; the same cursor move
  // now opens the prompt.
  CursorOn(catalogue::kPanelLeft);
  CursorOn(catalogue::kDrawEntrySkill);
  EXPECT_TRUE(DIn<&ScreenDStatePromptOpen>());
  EXPECT_EQ(*ScreenDSelection, catalogue::kDrawEntrySkill);
  EXPECT_EQ(Picture().mode, kScreenDPicturePlain);
  EXPECT_EQ(Picture().image, catalogue::kPromptPictureImage);
}

// The cursor is 1 on no and 0 on yes. None of these cases presses A on yes, so each one must end
// in browsing with the draw entry still selected.
TEST_F(CatalogueTest, ThePromptStartsOnNoAndOnlyAOnYesDraws) {
  OpenCatalogue();
  DrawableRecord(1u << 0);
  struct Case {
    const char* name;
    std::vector<std::pair<uint16_t, uint16_t>> keys;  // (pressed, repeat) frames
    std::vector<int32_t> sounds;
  };
  // Either direction toggles the two answers: down moves from no to yes and up moves back, with a
  // sound each time. Up and down in the same frame cancel out, so that case plays only the confirm
  // sound.
  const Case cases[] = {
      {"A at once answers no", {{PadBtnBottom, 0}}, {catalogue::kSoundConfirm}},
      {"Y cancels", {{PadBtnTop, 0}}, {catalogue::kSoundCancel}},
      {"Y cancels on yes", {{0, PadBtnUp}, {PadBtnTop, 0}}, {catalogue::kSoundMove, catalogue::kSoundCancel}},
      {"both directions do nothing", {{0, PadBtnUp | PadBtnDown}, {PadBtnBottom, 0}}, {catalogue::kSoundConfirm}},
      {"two moves come back to no",
       {{0, PadBtnDown}, {0, PadBtnUp}, {PadBtnBottom, 0}},
       {catalogue::kSoundMove, catalogue::kSoundMove, catalogue::kSoundConfirm}},
  };
  for (const Case& c : cases) {
    // The case before ends with the draw entry's own picture requested again, and with that
    // picture the prompt does not open; leaving the list first clears it.
    CursorOn(catalogue::kPanelLeft);
    OpenPrompt();
    EXPECT_EQ(DWork().cursor, 1) << c.name;
    for (const auto& [pressed, repeat] : c.keys) HubFrameWith(pressed, repeat);
    EXPECT_EQ(Requests(), std::vector<int32_t>{2273}) << c.name << ": the draw entry's own picture";
    EXPECT_EQ(Sounds(), c.sounds) << c.name;
    // Reset before the outro runs, so that an idle transition at the end proves that declining
    // starts no cover.
    transition_->Reset();
    EXPECT_TRUE(DIn<&ScreenDStatePromptClose>()) << c.name;
    DriveUntil([] { HubFrame(); }, [] { return !DIn<&ScreenDStatePromptClose>(); }, "the outro");
    EXPECT_TRUE(DIn<&ScreenDStateBrowse>()) << c.name;
    EXPECT_EQ(*ScreenDSelection, catalogue::kDrawEntrySkill) << c.name;
    EXPECT_TRUE(transition_->Idle()) << c.name;
  }
}

// The reward pick against the independent model: records of drawn unlock
// masks and stocks, each from a seeded generator.
TEST_F(CatalogueTest, TheRewardPickMatchesTheModel) {
  std::ifstream in(QVR1_REWARD_PICK_REFERENCE);
  ASSERT_TRUE(in.good());
  std::string line;
  int cases = 0;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    uint32_t seed = 0, mask = 0, after = 0;
    std::string stocks, dashes;
    int32_t count = 0;
    // The stream must return to decimal after the mask, or the count and the ids would be read as
    // hexadecimal. The separator word is read only to step over it.
    words >> seed >> std::hex >> mask >> std::dec >> stocks >> dashes >> count;
    std::vector<int16_t> expected(static_cast<size_t>(count));
    for (int16_t& id : expected) words >> id;
    words >> after;
    std::memset(gDialog->record_area, 0, sizeof(gDialog->record_area));
    Record().fighter_mask = mask;
    std::istringstream bytes(stocks);
    std::string stock;
    for (int32_t j = 0; std::getline(bytes, stock, ','); ++j) {
      // Stocks go through stoi because extracting into a uint8_t would take a single character,
      // not a number.
      Record().params_progress[catalogue::kFirstCandidate + j] = static_cast<uint8_t>(std::stoi(stock));
    }
    *gRandomSeed = seed;
    // The pick may find fewer than kRewards candidates; only the first `count` places are compared
    // with the model.
    int16_t ids[catalogue::kRewards] = {-1, -1, -1};
    ASSERT_EQ(ScreenDRewardPick(rex::GuestAddressOf(gDialog->record_area), ids), count) << line;
    EXPECT_EQ(std::vector<int16_t>(ids, ids + count), expected) << line;
    // The seed must match as well: a pick that drew more or fewer random numbers could return the
    // same ids and still shift every later draw.
    EXPECT_EQ(*gRandomSeed, after) << line;
    ++cases;
  }
  // Guards against an empty or cut reference file, with which the loop would pass without checking
  // enough.
  EXPECT_EQ(cases, 40);
}

TEST_F(CatalogueTest, AConfirmedDrawOffersTheRewardsSavesTheChoiceAndPlaysTheClosingScene) {
  // DialogOpen only reports success here, so no dialog runs and the test itself decides when the
  // save ends, through gDialog->outcome.
  recorder_.stand_ins["DialogOpen"] = qvr1::testing::Gives(int32_t{1});
  OpenCatalogue();
  // Five candidates for three places, so the pick has a real choice to make.
  DrawableRecord(0x1F0u);  // candidates 4 to 8 open: skills 209 to 213
  OpenPrompt();
  HubFrameWith(0, PadBtnUp);
  HubFrameWith(PadBtnBottom);
  EXPECT_EQ(Requests(), (std::vector<int32_t>{260, 259, 261, 316, 317, 318}));
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{catalogue::kSoundMove, catalogue::kSoundConfirm}));
  transition_->Reset();
  DriveUntil([] { HubFrame(); }, [] { return DIn<&ScreenDStateDrawScript>(); }, "the markers");
  EXPECT_TRUE(transition_->Covering());
  EXPECT_EQ(transition_->Record().type, catalogue::kCoverDraw);
  DriveUntil([] { HubFrame(); }, [] { return DIn<&ScreenDStateRewardDraw>(); }, "the draw scene");
  const int32_t scene = *ScreenDScriptSlot;
  ASSERT_GE(scene, 0);
  EXPECT_NE(ContextState(scene), 0) << "the scene runs";
  EXPECT_EQ(ScriptContextAt(ScriptContextAddress(scene)).base_priority, catalogue::kScriptPriority);
  EXPECT_EQ((*ScreenDTasks)[catalogue::kTaskPicture], 0u) << "the catalogue's tasks have ended";
  // Placed after the scene's start so that the next list holds only what the pick asks for: three
  // pictures, then five further files.
  ForgetHeard();
  DriveUntil([] { HubFrame(); }, [] { return DIn<&ScreenDStateRewardLoad>(); }, "the pick");
  const std::vector<int32_t> asked = Requests();
  ASSERT_EQ(asked.size(), 8u);
  std::vector<int16_t> offered(std::begin(*ScreenDRewardIds), std::end(*ScreenDRewardIds));
  EXPECT_TRUE(std::is_sorted(offered.begin(), offered.end()));
  EXPECT_EQ(std::adjacent_find(offered.begin(), offered.end()), offered.end()) << "distinct";
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_GE(offered[k], 209);
    EXPECT_LE(offered[k], 213);
    // For example, skill 209 is entry 2254; the pictures are requested in the same ascending order
    // as the offered ids.
    EXPECT_EQ(asked[k], 2045 + offered[k]);
  }
  EXPECT_EQ(std::vector<int32_t>(asked.begin() + 3, asked.end()), (std::vector<int32_t>{263, 262, 264, 319, 320}));
  DriveUntil([] { HubFrame(); }, [] { return DIn<&ScreenDStateRewardShow>(); }, "the scene");
  // D's draw-list task has to exist before it can be parked, and it has to be parked before the
  // cursor bars are due.
  DrawListIdle();
  DriveUntil([] { HubFrame(); }, [] { return DIn<&ScreenDStateRewardChoose>(); }, "the banner");
  const Vec4 origin = ScreenDRewardOrigin();
  for (int32_t k = 0; k < 3; ++k) {
    const ScreenDPictureWork& w = ScreenDPictureOf((*ScreenDTasks)[catalogue::kTaskFirstReward + k]);
    // The three rows stand at -60, -20 and 20 from the origin.
    EXPECT_FLOAT_EQ(w.y - origin.y, -60.0f + 40.0f * static_cast<float>(k)) << k;
    EXPECT_EQ(w.package, (*ScreenDContent)[catalogue::kContentFirstReward + k]) << k;
  }
  Sounds();
  // The cursor starts on row 0: up does nothing, two downs reach row 2 and the third stops there,
  // so four keys give two sounds. Unlike the prompt, this list does not wrap.
  for (const uint16_t key : {PadBtnUp, PadBtnDown, PadBtnDown, PadBtnDown}) HubFrameWith(0, key);
  EXPECT_EQ(Sounds(), (std::vector<int32_t>{catalogue::kSoundMove, catalogue::kSoundMove})) << "the ends play nothing";
  EXPECT_EQ(ScreenDWorkOf((*ScreenDTasks)[catalogue::kTaskPrompt]).cursor, 2) << "the cursor bar follows";
  HubFrameWith(PadBtnBottom);
  HubFrameWith(0, PadBtnUp);
  EXPECT_EQ(DWork().cursor, 2) << "the pad is ignored after A";
  // Outcome 0 keeps the save's result state waiting, which leaves time to see that the choice is
  // not yet in the live record.
  gDialog->outcome = 0;
  DriveUntil([] { HubFrame(); }, [] { return DIn<&ScreenDStateSaveResult>(); }, "the record write");
  const int16_t chosen = offered[2];
  EXPECT_EQ(Record().params_progress[chosen], 0) << "the live record waits for the save";
  gDialog->outcome = 1;
  HubFrame();
  EXPECT_EQ(Record().params_progress[chosen], 1);
  // Besides the six required stocks, 229 to 234, the draw entry's own stock 228 is cleared.
  for (int32_t id = catalogue::kDrawEntrySkill; id <= catalogue::kLastRequiredSkill; ++id) {
    EXPECT_EQ(Record().params_progress[id], 0) << id;
  }
  EXPECT_EQ(*ScreenDPoolBlock, 0u);
  DriveUntil([] { HubFrame(); }, [] { return DIn<&ScreenDStateReturnAfterScene>(); }, "the closing scene");
  const int32_t closing = *ScreenDScriptSlot;
  EXPECT_NE(ContextState(closing), 0);
  // The closing scene may have taken over the draw scene's context. The expression picks whichever
  // of the two slots the closing scene does not hold, and that one must be free.
  EXPECT_EQ(ContextState(scene == closing ? 1 - scene : scene), 0) << "the draw scene was stopped";
  ForgetHeard();
  // The closing script waits four frames and stops its own context, which is what lets D go on;
  // the draw scene's script loops until D stops it.
  DriveUntil([] { HubFrame(); }, [] { return DIn<&ScreenDStateOpen>(); }, "the end of the closing scene");
  EXPECT_EQ(ContextState(closing), 0) << "the context is free again";
  EXPECT_EQ(Heard("StreamPlay"), 1) << "the hub's music";
  HubFrames(catalogue::kReturnFrames);
  EXPECT_TRUE(DIn<&ScreenDStateBrowse>());
  for (int32_t slot = catalogue::kFirstDrawSlot; slot <= catalogue::kLastDrawSlot; ++slot) {
    EXPECT_EQ((*ScreenDData)[slot], 0u) << slot;
  }
}

TEST_F(CatalogueTest, WithoutAFreeScriptContextTheDrawIsRefusedAndBrowsingGoesOn) {
  qvr1::testing::LogCapture log;
  OpenCatalogue();
  DrawableRecord(1u << 0);
  // Takes both script contexts, so the draw's own request for one fails once its files are in.
  ASSERT_EQ(ScriptContextAlloc(-1), 0);
  ASSERT_EQ(ScriptContextAlloc(-1), 1);
  RefusedDraw();
  EXPECT_TRUE(DIn<&ScreenDStateOpen>());
  EXPECT_EQ(Sounds(),
            (std::vector<int32_t>{catalogue::kSoundMove, catalogue::kSoundConfirm, catalogue::kSoundRefused}));
  EXPECT_TRUE(log.Contains("catalogue: no script context is free; the scene of slot 14 is not played"));
  for (int32_t slot = catalogue::kFirstDrawSlot; slot <= catalogue::kLastDrawSlot; ++slot) {
    EXPECT_EQ((*ScreenDData)[slot], 0u) << slot;
  }
  HubFrames(catalogue::kReturnFrames);
  EXPECT_TRUE(DIn<&ScreenDStateBrowse>());
  EXPECT_NE(ContextState(0), 0) << "the other owners' contexts are left alone";
  EXPECT_NE(ContextState(1), 0);
}

// The draw scene's bank (entry 318) as an empty file.
class CatalogueEmptyBankTest : public qvr1::testing::CatalogueTest {
 protected:
  // The base fills entry 318 with a working script, so it has to run before the entry is emptied.
  void AddEntries(std::vector<std::vector<uint8_t>>& entries) override {
    CatalogueTest::AddEntries(entries);
    entries[318].clear();
  }
};

TEST_F(CatalogueEmptyBankTest, ADrawSceneBankShorterThanItsHeaderIsRefusedAndBrowsingGoesOn) {
  qvr1::testing::LogCapture log;
  OpenCatalogue();
  DrawableRecord(1u << 0);
  RefusedDraw();
  EXPECT_TRUE(DIn<&ScreenDStateOpen>());
  EXPECT_TRUE(
      log.Contains("catalogue: the script bank of slot 14 holds 0 bytes, fewer than a bank's header; its "
                   "scene is not played"));
  // The bank is turned down without leaving a context occupied.
  EXPECT_EQ(ContextState(0), 0) << "no script runs";
  EXPECT_EQ(ContextState(1), 0);
  HubFrames(catalogue::kReturnFrames);
  EXPECT_TRUE(DIn<&ScreenDStateBrowse>());
}

TEST_F(CatalogueTest, ADrawWithNoCandidateLeftOffersNothingAndGoesBack) {
  OpenCatalogue();
  DrawableRecord(1u << 0);
  OpenPrompt();
  HubFrameWith(0, PadBtnUp);
  HubFrameWith(PadBtnBottom);
  DriveUntil([] { HubFrame(); }, [] { return DIn<&ScreenDStateRewardDraw>(); }, "the draw scene");
  // The prompt was allowed with 205 as the only candidate. Stocking it during the scene makes the
  // pick, which reads the live record afterwards, find none.
  Record().params_progress[205] = 1;  // the candidate is had meanwhile
  // Copied after that change, so the comparison at the end shows that the empty offer itself
  // writes nothing.
  const std::vector<uint8_t> before(gDialog->record_area, gDialog->record_area + kSaveRecordSize);
  ForgetHeard();
  DriveUntil([] { HubFrame(); }, [] { return DIn<&ScreenDStateReturn>(); }, "the empty offer");
  EXPECT_EQ(Requests(), (std::vector<int32_t>{263, 262, 264, 319, 320})) << "no reward picture";
  EXPECT_EQ((*ScreenDTasks)[catalogue::kTaskFirstReward], 0u);
  DriveUntil([] { HubFrame(); }, [] { return DIn<&ScreenDStateBrowse>(); }, "the catalogue");
  EXPECT_EQ(std::vector<uint8_t>(gDialog->record_area, gDialog->record_area + kSaveRecordSize), before);
  EXPECT_EQ(Heard("DialogOpen"), 0);
}

TEST_F(CatalogueTest, TheStockBadgeIsDrawnOnlyWhenItsImageIsInThePackage) {
  qvr1::testing::LogCapture log;
  OpenCatalogue();
  CursorOn(kSkill);
  PictureSettles();
  // Stands in for the frame's draw scratch; the distance its cursor moves tells how much was
  // drawn. The globals are cleared again at the end because the buffer goes away with the test.
  qvr1::testing::GuestBuffer scratch(4096);
  struct Case {
    uint8_t stock;
    uint32_t bytes;  // the picture, and the badge of images 63 and 64
    uint16_t mode_after;
  };
  // The badge image is 63 plus the stock, and the package holds 63 and 64. Stocks 0 and 1
  // therefore write 112 bytes for the picture and 112 for the badge; stock 2 needs image 65 and
  // writes the picture alone.
  const Case cases[] = {
      {0, 224, kScreenDPictureWithStock}, {1, 224, kScreenDPictureWithStock}, {2, 112, kScreenDPicturePlain}};
  for (const Case& c : cases) {
    // Set for each case, since a missing badge turns the mode to plain.
    Picture().mode = kScreenDPictureWithStock;
    Record().params_progress[kSkill] = c.stock;
    *gDrawScratch = {scratch.address(), scratch.address() + 4096, scratch.address(), scratch.address() + 4096};
    ScreenDLabelDraw((*ScreenDTasks)[catalogue::kTaskPicture]);
    EXPECT_EQ(gDrawScratch->cursor - scratch.address(), c.bytes) << int{c.stock};
    EXPECT_EQ(Picture().mode, c.mode_after) << int{c.stock} << ": a missing badge is not looked for again";
  }
  *gDrawScratch = {0, 0, 0, 0};
  EXPECT_EQ(log.Count("catalogue: stock image 65 lies outside its package; no badge is drawn"), 1u);
}

}  // namespace
