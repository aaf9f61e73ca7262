// Sub-screen E's set-up and opening over the loader's pools, its files handed
// out as finished loads (the sprite sheets as the hub tests' stored sheets,
// the data packs as small texture packages, the model files and motions
// refused): the wait for every file, the take-over with the hub's data
// entries lent, the start values and prices, the opening's elements, caption
// and frame tasks, and the opening's uncovering with the two streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "game/battle/fighter_core/fighter_skills.h"
#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/constants.h"
#include "game/frontend/hub/hub_elements.h"
#include "game/frontend/hub/hub_states.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/hub/shop/shop_buy.h"
#include "game/frontend/hub/shop/shop_caption.h"
#include "game/frontend/hub/shop/shop_card.h"
#include "game/frontend/hub/shop/shop_menu.h"
#include "game/frontend/hub/shop/shop_numbers.h"
#include "game/frontend/hub/shop/shop_parts.h"
#include "game/frontend/hub/shop/shop_records.h"
#include "game/frontend/hub/shop/shop_setup.h"
#include "game/frontend/hub/shop/shop_sprites.h"
#include "game/frontend/hub/shop/shop_view.h"
#include "game/frontend/hub_screens.h"
#include "game/frontend/records/hub_records.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/resources/loader_records.h"
#include "game/scene/flow/services/random_bits.h"
#include "game/scene/flow_screen/sprite_sheet_lookup.h"
#include "game/services/input/pads.h"
#include "tests/game/frontend/hub/hub_fixture.h"
#include "tests/game/frontend/hub/shop_files.h"
#include "tests/game/frontend/hub/shop_fixture.h"
#include "tests/game/frontend/parked_transition.h"
#include "tests/game/ui/test_sheets.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace {

using qvr1::testing::StepRecorder;

// The one table entry SetUp makes drawable, so a row's draw here gives 7 or no skill.
constexpr int32_t kSpecial = 7;  // the skill the special row offers
// The entry the re-created hub must stand on once the shop has been left.
constexpr int32_t kHubEntryShop = 2;

// Brings the sub-screen to the point where its set-up state is about to run. The tests then call
// the state functions by hand with main_, one call for one frame, and read the task's update field
// to learn which state would come next. Because the scheduler does not advance main_ here, frame
// counts can be checked exactly.
class ShopSetupTest : public qvr1::testing::ShopDrawTest {
 protected:
  // A load asks for up to 27 files, so 40 records hold one load but not two side by side; a test
  // that loads again releases first.
  int32_t RequestRecords() const override { return 40; }
  void SetUp() override {
    ShopDrawTest::SetUp();
    *gSkillTable = table_.address();
    // Kind 4 lies outside the categories 0 to 3 that a draw accepts, so this empties the table of
    // candidates before one skill is put back.
    for (int32_t i = 0; i < kSkillTableEntries; ++i) rex::GuestPtr<SkillRecord>(table_.address())[i].card_kind = 4;
    rex::GuestPtr<SkillRecord>(table_.address())[kSpecial].card_kind = 0;
    // Weight 1 is enough for a lone candidate, and an owned count of 0 leaves it unscaled. The cap
    // of 9 returns in the purchase test, where owning 9 refuses the sale.
    rex::GuestPtr<SkillRecord>(table_.address())[kSpecial].weight = 1;
    rex::GuestPtr<SkillRecord>(table_.address())[kSpecial].count_cap = 9;
    *HubPlayerIndex = 0;
    (*HubPlayerRecords)[0] = record_.address();
    // The set-up lends its files into empty entries and keeps those already filled, so an entry
    // left over from another test would change what is lent.
    std::fill(std::begin(*HubData), std::end(*HubData), 0u);
    // Argument 0 is the file id. Since the served files count as finished at once, a single call
    // of the set-up state can take them over.
    recorder_.stand_ins["LoaderRequest"] = [](qvr1::testing::StepArguments arguments) -> std::optional<StepValue> {
      return qvr1::testing::ShopServedFile(std::get<int32_t>(arguments[0]));
    };
    // The answer is fixed, but the call is still recorded; the opening's test reads the two stream
    // numbers and file numbers from its arguments.
    recorder_.stand_ins.IfAsked("StreamPlay") = qvr1::testing::Gives(int32_t{0});
    recorder_.otherwise = qvr1::testing::kSkip;
    // These two have to run for real, because the tests read their outcome from transition_
    // through Covering() and Uncovering(). Skipped like the other steps, they would leave that
    // state unchanged.
    recorder_.stand_ins.IfAsked({"TransitionStartCover", "TransitionStartUncoverFull"}, qvr1::testing::kLetRun);
    transition_.emplace();
    sound_.emplace(std::initializer_list<int32_t>{0});
    calls_heard_.emplace(recorder_);
    ScreenELoad();
    // Created with the set-up as its update function but not run yet: the load above has filled
    // the request slots which that state waits on.
    main_ = TaskCreateNamed(State<&ScreenEStateSetup>(), 0, shop::kMainPriority, shop::kGroupBits, shop::kClassBits,
                            shop::kMainName);
  }
  void TearDown() override {
    // The release comes first, while the doubles that were there for the load still stand; they
    // are then taken down in the reverse of the order in which SetUp made them.
    ScreenERelease();
    // The lent entries hold handles of this test's pools, so they are wiped before the next test
    // can take them for filled ones.
    std::fill(std::begin(*HubData), std::end(*HubData), 0u);
    calls_heard_.reset();
    sound_.reset();
    transition_.reset();
    ShopDrawTest::TearDown();
  }
  // A task's state is the guest address of its update function, or kTaskDead once the task has
  // been ended.
  uint32_t Update(uint32_t task) const { return rex::GuestPtr<TaskRecord>(task)->update; }
  // Turns a host function into the guest address that a task record stores, so that both sides of
  // a state comparison are the same kind of value.
  template <auto Function>
  static uint32_t State() {
    return rex::GuestAddressOfFunction<Function>();
  }
  // Player 0's newly pressed buttons.
  static void Press(uint16_t buttons) { gPadBlock->records[PadGetPort(0)].pressed = buttons; }
  SaveRecord& Record() { return *rex::GuestPtr<SaveRecord>(record_.address()); }
  int32_t Heard(const char* name) const {
    return static_cast<int32_t>(std::count_if(recorder_.heard.begin(), recorder_.heard.end(),
                                              [name](const qvr1::testing::HeardStep& s) { return s.name == name; }));
  }

  qvr1::testing::GuestRegion table_{kSkillTableEntries * sizeof(SkillRecord)};
  qvr1::testing::GuestRegion record_{kSaveRecordSize};
  StepRecorder recorder_;
  // Optional, so that SetUp decides when these doubles begin and TearDown ends them before the
  // base fixture's own tear-down.
  std::optional<qvr1::testing::ParkedTransition> transition_;
  std::optional<qvr1::testing::SoundDriverRig> sound_;
  std::optional<qvr1::testing::CallsHeard> calls_heard_;
  // The sub-screen's main task, whose update field moves from state to state; the intro's test
  // replaces it for every case.
  uint32_t main_ = 0;
};

// One file is put back to unfinished while the others stay done. The state must then keep itself
// as the next state and touch nothing, and the same call must take everything over once that file
// is done.
TEST_F(ShopSetupTest, TheSetUpWaitsForEveryFile) {
  // The reference is taken while slot 3 still holds its request, because the take-over clears the
  // slots and the record could no longer be reached through them.
  rex::be<uint16_t>& state = LoadRequestAt(ScreenEGlobals->requests[3]).state;
  state = kLoadIssued;
  ScreenEStateSetup(main_);
  EXPECT_EQ(Update(main_), State<&ScreenEStateSetup>());
  EXPECT_NE(ScreenEGlobals->requests[0], 0u) << "nothing taken over";
  state = kLoadDone;
  ScreenEStateSetup(main_);
  EXPECT_EQ(Update(main_), State<&ScreenEStateOpen>());
  // The files refused by the loader had no request to begin with, so after the take-over the whole
  // array reads 0 whether or not a file arrived.
  for (const rex::be<uint32_t>& request : ScreenEGlobals->requests) EXPECT_EQ(request, 0u);
}

TEST_F(ShopSetupTest, TheSetUpTakesTheScreenOverWithTheOpeningsElements) {
  qvr1::testing::LogCapture log;
  // A resting task that belongs to the hub; the take-over has to end it, although nothing in the
  // shop's own slots refers to it.
  const uint32_t hub_task = TaskCreateNamed(State<&StubNoOp>(), 0, 0x9000, 2, 0x80000, "hub");
  (*HubData)[11] = 0x1234u;  // the hub's own file: not lent over
  ScreenEStateSetup(main_);
  const ScreenEGlobalsRecord& e = *ScreenEGlobals;
  EXPECT_EQ(Update(hub_task), kTaskDead) << "the hub's tasks end";
  // The cover hides the exchange of screens; the opening's uncovering follows only after its own
  // frames have passed.
  EXPECT_TRUE(transition_->Covering());
  EXPECT_EQ(transition_->Record().draw_callback, State<&HubCoverDraw>());

  // Hub entries 10 to 12 pair with the shop's data 4 to 6, and entry 15 with data 13. An entry is
  // lent when it is empty, which is why entry 11 keeps 0x1234.
  EXPECT_EQ((*HubData)[10], e.data[4]);
  EXPECT_EQ((*HubData)[11], 0x1234u);
  EXPECT_EQ((*HubData)[12], e.data[6]);
  // One reference belongs to the shop and one to the hub, so the hub's entry outlives the shop's
  // release. Data 5 was not lent because entry 11 was taken, and its count stays at 1.
  EXPECT_EQ(qvr1::testing::HandleReferences(e.data[4]), 2) << "lent with a reference of its own";
  EXPECT_EQ(qvr1::testing::HandleReferences(e.data[5]), 1);
  // A refused file has no handle to lend, so its hub entry stays 0 instead of pointing at
  // something unusable.
  EXPECT_EQ((*HubData)[14], 0u) << "model file 1376 did not load";
  EXPECT_EQ((*HubData)[15], e.data[13]);
  // The sets and buffers keep the address of the data inside a handle, not the handle itself; the
  // handle stays in e.data for the release.
  EXPECT_EQ(e.sprite_sets[2], LoadedDataAt(e.data[4]).data);
  EXPECT_EQ(e.buffers[shop::kCaptionBuffer], LoadedDataAt(e.data[10]).data) << "file 912";

  // The first four rows have fixed prices. The last takes the special price of skill 7, which has
  // neither a price nor card bits set here and so falls to class 0.
  EXPECT_EQ(std::vector<int32_t>(e.prices, e.prices + shop::kRows),
            (std::vector<int32_t>{2000, 2000, 2000, 3000, shop::kClassPrices[0]}));
  EXPECT_FLOAT_EQ(e.tint.w, 0.0f) << "the board starts transparent";
  EXPECT_FLOAT_EQ(e.board_scale.x, 0.0f);
  EXPECT_FLOAT_EQ(e.panel.m[0], gMatrixIdentity->m[0]);

  for (const int32_t slot : {0, 1, 2, 3}) {
    ASSERT_NE(e.tasks[slot], 0u) << slot;
    EXPECT_EQ(Update(e.tasks[slot]), State<&ScreenEElementAnimate>()) << slot;
  }
  // A slot holds a driver task. Its work names a target, the element task, and the element's
  // sprite descriptor lies at the same work offset in that second record.
  const SpriteAnimWork& first = *rex::GuestPtr<SpriteAnimWork>(e.tasks[0] + kSpriteTaskWorkOffset);
  EXPECT_FLOAT_EQ(first.step_b, 0.0f) << "slot 0's second clock stands";
  EXPECT_NE(rex::GuestPtr<SpriteDesc>(first.target + kSpriteTaskWorkOffset)->flags & shop::kSlot0Flag, 0u);
  // Slot 30 has both tasks of the pair, but driver and element alike rest until a later state
  // starts them.
  const SpriteAnimWork& idle = *rex::GuestPtr<SpriteAnimWork>(e.tasks[30] + kSpriteTaskWorkOffset);
  EXPECT_EQ(Update(e.tasks[30]), State<&StubNoOp>());
  EXPECT_EQ(Update(idle.target), State<&StubNoOp>());
  // The model files are refused, yet the tasks are still created, so code that goes through these
  // slots finds a valid task that does nothing.
  for (const int32_t slot : {5, 6, 8}) {
    ASSERT_NE(e.tasks[slot], 0u) << slot;
    EXPECT_EQ(Update(e.tasks[slot]), State<&StubNoOp>()) << "no model: the element rests";
  }
  EXPECT_TRUE(log.Contains("shop: model file 0 has no track state; it is not shown"));

  // No line is showing yet. The first one waits in next while line says none, so the caption task
  // has something to bring in when it runs.
  const ScreenECaptionWork& caption = *rex::GuestPtr<ScreenECaptionWork>(e.tasks[4] + kSpriteTaskWorkOffset);
  EXPECT_EQ(caption.fade, 15);
  EXPECT_EQ(caption.line, shop::kCaptionNone);
  EXPECT_EQ(caption.next, shop::kFirstCaptionLine);
  EXPECT_EQ(caption.package, e.buffers[shop::kCaptionBuffer]);
}

// Task records are handed out again without their work area being cleared, so the set-up itself
// must zero the holder's instance. Otherwise the filler 0x5A5A5A5A would remain there and pass for
// the address of a model instance.
TEST_F(ShopSetupTest, AModelElementWithoutItsModelKeepsNothingARecycledRecordHeld) {
  std::vector<uint32_t> used;      // records an earlier owner filled with garbage
  // The loop normally ends when creation returns 0, which means that no free record is left; 100
  // is just an upper bound. With every free record dirtied, the set-up cannot happen to receive an
  // untouched one.
  for (int i = 0; i < 100; ++i) {  // every free record
    const uint32_t task = TaskCreateNamed(State<&StubNoOp>(), 0, 0x9000, 2, 0x80000, "old");
    if (task == 0) break;
    std::fill_n(rex::GuestPtr<uint8_t>(task + kSpriteTaskWorkOffset), 16 * 4, uint8_t{0x5A});
    used.push_back(task);
  }
  for (const uint32_t task : used) TaskKill(task);
  // Left on its set-up state, the main task would be run by TaskRunAll below, before the test has
  // the recycled records ready.
  rex::GuestPtr<TaskRecord>(main_)->update = State<&StubNoOp>();  // the set-up is run by hand below
  TaskRunAll();                                                   // the killed records come back to be handed out again
  ScreenEStateSetup(main_);
  for (const int32_t slot : {5, 6, 8}) {
    SCOPED_TRACE(slot);
    // The slot's task does not hold the instance itself: its motion work names a holder task, and
    // the instance is in that task's work.
    const uint32_t holder =
        rex::GuestPtr<ScreenEMotionWork>(ScreenEGlobals->tasks[slot] + kSpriteTaskWorkOffset)->holder;
    ASSERT_NE(holder, 0u);
    EXPECT_EQ(rex::GuestPtr<ScreenEHolderWork>(holder + kSpriteTaskWorkOffset)->instance, 0u);
  }
}

// A price other than 0 is used as it is. Otherwise the class comes from card_bits above the low
// four: 0x30 gives class 3, and 0x1F gives class 1 because its low F does not count.
TEST_F(ShopSetupTest, TheSpecialPriceIsTheSkillsOwnOrItsColourClasss) {
  SkillRecord& r = rex::GuestPtr<SkillRecord>(table_.address())[kSpecial];
  struct Case {
    uint32_t price;
    uint8_t card_bits;
    int32_t expected;
  };
  for (const Case& c : {Case{0, 0x00, shop::kClassPrices[0]}, Case{0, 0x30, shop::kClassPrices[3]},
                        Case{0, 0x1F, shop::kClassPrices[1]}, Case{4500, 0x30, 4500}}) {
    r.price = c.price;
    r.card_bits = c.card_bits;
    EXPECT_EQ(ScreenESpecialPrice(kSpecial), c.expected) << c.price << " " << int{c.card_bits};
  }
  // A price of 0 is no free offer: the purchase test refuses a row without a skill even to a
  // player with 5000 points.
  EXPECT_EQ(ScreenESpecialPrice(kSkillDrawNone), 0) << "a row without a skill";
}

TEST_F(ShopSetupTest, TheOpeningUncoversAfter50FramesWithTheMusicAndTheGreeting) {
  ScreenEStateSetup(main_);
  // Drops the steps of the load and the set-up, so the streams collected below can come only from
  // the opening.
  recorder_.heard.clear();
  // The set-up left the transition covering; from an idle one, a later uncovering can only be the
  // opening's work.
  transition_->Reset();
  // Counting from 1 makes one call fewer than kOpeningFrames. Nothing may move during these, and
  // the next call is the one that uncovers.
  for (int f = 1; f < shop::kOpeningFrames; ++f) ScreenEStateOpen(main_);
  EXPECT_TRUE(transition_->Idle());
  ScreenEStateOpen(main_);
  EXPECT_TRUE(transition_->Uncovering());
  // Pairs of the first two arguments in call order, so the comparison also fixes that stream 0
  // starts before stream 1.
  std::vector<std::pair<int32_t, uint32_t>> streams;
  for (const auto& step : recorder_.heard) {
    if (step.name == "StreamPlay") {
      streams.emplace_back(std::get<int32_t>(step.arguments[0]), std::get<uint32_t>(step.arguments[1]));
    }
  }
  EXPECT_EQ(streams, (std::vector<std::pair<int32_t, uint32_t>>{{0, 1262u}, {1, 1192u}}));
}

// Runs the set-up and the opening; the intro is next.
void OpenShop(uint32_t main) {
  ScreenEStateSetup(main);
  // Exactly this many calls: the last one uncovers the screen and moves the task on to the intro,
  // which a further call would no longer find unentered.
  for (int f = 0; f < shop::kOpeningFrames; ++f) ScreenEStateOpen(main);
}

// Counts the calls until the intro hands over. A or Y ends it within the very call that sees the
// press, hence 1 and not 2.
TEST_F(ShopSetupTest, TheIntroWaits300FramesOrEndsOnAOrY) {
  struct Case {
    const char* what;
    uint16_t pressed;
    int32_t frames;  // until the board is built
  };
  const Case cases[] = {
      {"no press", 0, shop::kIntroFrames},
      {"B and X do not cut it short", PadBtnRightFace | PadBtnLeftFace, shop::kIntroFrames},
      {"A", PadBtnBottom, 1},
      {"Y", PadBtnTop, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Everything is released and loaded again for each case, because the intro can be entered only
    // by way of a fresh set-up. It also empties slot 9, so the board found at the end is this
    // case's own.
    ScreenERelease();
    TaskRunAll();  // the ended tasks' records come back
    ScreenELoad();
    main_ = TaskCreateNamed(State<&ScreenEStateSetup>(), 0, shop::kMainPriority, shop::kGroupBits, shop::kClassBits,
                            shop::kMainName);
    OpenShop(main_);
    ASSERT_EQ(Update(main_), State<&ScreenEStateIntro>());
    // The press is held through the whole loop, so B and X are offered on each intro frame and
    // still must not shorten it.
    Press(c.pressed);
    int32_t frames = 0;
    // The bound of 400 lies above the full wait, so it does not cut a correct intro short but
    // stops one that would never end.
    while (Update(main_) == State<&ScreenEStateIntro>() && frames < 400) {
      ++frames;
      ScreenEStateIntro(main_);
    }
    Press(0);
    EXPECT_EQ(frames, c.frames);
    EXPECT_NE(ScreenEGlobals->tasks[9], 0u) << "the board";
  }
}

TEST_F(ShopSetupTest, TheBoardStandsOnItsBasePositions) {
  // Set before the board is built, because the counter takes the player's points when its task is
  // created.
  Record().points = 4321;
  OpenShop(main_);
  // A ends the intro at once, so a single call builds the board.
  Press(PadBtnBottom);
  ScreenEStateIntro(main_);
  Press(0);
  const ScreenEGlobalsRecord& e = *ScreenEGlobals;
  // The stored sheets place image i at (10 i, 20 + i, 0): the first base is image 3's, (30, 23).
  const auto position = [](uint32_t driver) {
    // Goes from the driver in the slot to the element it targets; the position is kept with the
    // element, not with the driver.
    return rex::GuestPtr<SpriteElementWork>(rex::GuestPtr<SpriteAnimWork>(driver + kSpriteTaskWorkOffset)->target +
                                            kSpriteTaskWorkOffset)
        ->position;
  };
  const auto driver = [](uint32_t task) -> const SpriteAnimWork& {
    return *rex::GuestPtr<SpriteAnimWork>(task + kSpriteTaskWorkOffset);
  };
  // Mode -1 is an opening still playing, with the image to follow queued behind it; mode 1 is an
  // element that already loops.
  EXPECT_EQ(driver(e.tasks[9]).mode, -1);
  EXPECT_EQ(driver(e.tasks[9]).queued_image, shop::kBoardBaseImage);
  for (const int32_t slot : {11, 12, 13, 14, 17, 18, 19}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(driver(e.tasks[slot]).mode, 1);
    EXPECT_FLOAT_EQ(position(e.tasks[slot]).x, 30.0f);
    EXPECT_FLOAT_EQ(position(e.tasks[slot]).y, 23.0f);
  }
  // The special row's icon of category 0 (image n), placed by image 16: (160 - 10 n + 30, 36 - (20 + n) + 23).
  const int32_t icon = shop::kCategoryIcons[0][0];
  EXPECT_EQ(driver(e.tasks[15]).entry, SpriteSheetImageEntryOf(e.sprite_sets[2], icon));
  EXPECT_FLOAT_EQ(position(e.tasks[15]).x, static_cast<float>(160 - 10 * icon + 30));
  EXPECT_FLOAT_EQ(position(e.tasks[15]).y, static_cast<float>(36 - (20 + icon) + 23));
  // These elements exist from the start but rest; slot 27 and its neighbours are not animated
  // while the board opens.
  for (const int32_t slot : {16, 24, 25, 26, 27}) EXPECT_EQ(Update(e.tasks[slot]), State<&StubNoOp>()) << slot;
  // The prices on the first base, K apart; the card picture on the base the indicator shifted by image 35.
  const auto number = [](uint32_t task) -> const ScreenENumberWork& {
    return *rex::GuestPtr<ScreenENumberWork>(task + kSpriteTaskWorkOffset);
  };
  // Slot 20 shows the price of row 3 and slot 21 that of the special row. The latter sits on the
  // base itself, the former one spacing less in y.
  EXPECT_EQ(number(e.tasks[20]).value, 3000);
  EXPECT_EQ(number(e.tasks[21]).value, e.prices[shop::kSpecialRow]);
  EXPECT_FLOAT_EQ(number(e.tasks[20]).offset.y, 23.0f - shop::kPriceSpacing);
  EXPECT_FLOAT_EQ(number(e.tasks[21]).offset.y, 23.0f);
  const ScreenEPictureWork& card = *rex::GuestPtr<ScreenEPictureWork>(e.tasks[22] + kSpriteTaskWorkOffset);
  // Image 35 lies at (350, 55), so the card stands at x = 380 plus the card offset and y = 78
  // minus it.
  EXPECT_FLOAT_EQ(card.x, 30.0f + 350.0f + shop::kCardOffset);
  EXPECT_FLOAT_EQ(card.y, 23.0f + 55.0f - shop::kCardOffset);
  EXPECT_EQ(Update(e.tasks[22]), State<&ScreenEPictureDraw>());
  // The points counter on the base of the points panel (image 3 of set 3), resting with the player's points.
  EXPECT_EQ(driver(e.tasks[28]).mode, -1);
  // The number is already the player's total although its task rests; the board's arrival is what
  // sets the counter running.
  EXPECT_EQ(number(e.tasks[29]).value, 4321);
  EXPECT_FLOAT_EQ(number(e.tasks[29]).offset.x, 30.0f);
  EXPECT_EQ(Update(e.tasks[29]), State<&StubNoOp>());
  // mode is the row under the cursor, which starts at the top.
  EXPECT_EQ(e.mode, 0);
}

// The shop's menu after the board's arrival, the heard steps and the sounds taken afresh.
class ShopMenuTest : public ShopSetupTest {
 protected:
  void SetUp() override {
    ShopSetupTest::SetUp();
    *gRandomSeed = 0x2545F491u;
    OpenShop(main_);
    Press(PadBtnBottom);
    ScreenEStateIntro(main_);
    // A is let go before the arrival runs. Still pressed, it would be taken by the menu as a
    // purchase on row 0.
    Press(0);
    while (Update(main_) == State<&ScreenEStateBoardIn>()) ScreenEStateBoardIn(main_);
    // Steps and sounds of the opening are dropped, so a test can compare the whole list of what
    // its own frames caused.
    recorder_.heard.clear();
    sound_->Clear();
  }
  // One menu frame with these buttons newly pressed and these directions repeating.
  void MenuFrame(uint16_t pressed, uint16_t repeat = 0) {
    // Confirm and back are read from pressed, the directions from repeat. Both are cleared after
    // the single menu call, so a state called next by hand starts without input.
    PadRecord& pad = gPadBlock->records[PadGetPort(0)];
    pad.pressed = pressed;
    pad.repeat = repeat;
    ScreenEStateMenu(main_);
    pad.pressed = 0;
    pad.repeat = 0;
  }
  // The menu sounds started since the last call, in order.
  std::vector<int32_t> Sounds() const { return sound_->TakeSounds(0); }
  // Reads the slot anew on each call, so it follows a slot whose task has been replaced; the slot
  // must hold a task.
  static const SpriteAnimWork& Driver(int32_t slot) {
    return *rex::GuestPtr<SpriteAnimWork>(ScreenEGlobals->tasks[slot] + kSpriteTaskWorkOffset);
  }
  static const ScreenECaptionWork& Caption() {
    return *rex::GuestPtr<ScreenECaptionWork>(ScreenEGlobals->tasks[shop::kCaptionTask] + kSpriteTaskWorkOffset);
  }
  // Looks in set 2, the board's. The images of the purchase's choice are in set 0 and are looked
  // up directly where they are needed.
  static uint32_t Image(int32_t image) { return SpriteSheetImageEntryOf(ScreenEGlobals->sprite_sets[2], image); }
};

// The set-up left the tint's alpha and the board's scale at 0; the arrival has to bring both to 1
// before the menu takes over, and it starts the counter that rested until then.
TEST_F(ShopMenuTest, TheBoardArrivesWithTheCounterTheCaptionAndTheCursorLines) {
  const ScreenEGlobalsRecord& e = *ScreenEGlobals;
  EXPECT_EQ(Update(main_), State<&ScreenEStateMenu>());
  EXPECT_FLOAT_EQ(e.tint.w, 1.0f);
  EXPECT_FLOAT_EQ(e.board_scale.x, 1.0f);
  EXPECT_EQ(Update(e.tasks[shop::kCounterSlot]), State<&ScreenEPointsCounter>());
  ASSERT_NE(e.tasks[shop::kCursorLinesSlot], 0u);
  EXPECT_EQ(Update(e.tasks[shop::kCursorLinesSlot]), State<&ScreenECursorTask>());
  EXPECT_EQ(Caption().line, shop::kRowCaption);
}

TEST_F(ShopMenuTest, TheCursorWrapsOverTheFiveRowsWithItsCaptionAndTheSpecialRowsExtras) {
  struct Step {
    const char* what;
    uint16_t repeat;
    int32_t row;
    std::vector<int32_t> sounds;
  };
  const Step steps[] = {
      {"up from row 0 wraps to row 4", PadBtnUp, 4, {shop::kSoundMove}},
      {"up and down together do nothing", PadBtnUp | PadBtnDown, 4, {}},
      {"down from row 4 wraps to row 0", PadBtnDown, 0, {shop::kSoundMove}},
      {"down", PadBtnDown, 1, {shop::kSoundMove}},
  };
  // The steps build on each other: the cursor goes from row 0 to 4, stays at 4, returns to 0 and
  // ends on 1. Their order therefore matters.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    MenuFrame(0, s.repeat);
    EXPECT_EQ(ScreenEGlobals->mode, s.row);
    EXPECT_EQ(Sounds(), s.sounds);
    EXPECT_EQ(Caption().line, shop::kRowCaption + s.row);
    const SpriteElementWork& cursor =
        *rex::GuestPtr<SpriteElementWork>(Driver(shop::kCursorSlot).target + kSpriteTaskWorkOffset);
    EXPECT_FLOAT_EQ(cursor.position.y, static_cast<float>(s.row) * shop::kRowSpacing);
    // On the special row three more things change: the extras light up and animate, the indicator
    // turns on, and the row's icon switches to the second image of its category.
    if (s.row == 4) {
      EXPECT_EQ(Driver(shop::kExtrasSlot).entry, Image(shop::kExtrasOnImage));
      EXPECT_EQ(Update(ScreenEGlobals->tasks[shop::kExtrasSlot]), State<&ScreenEElementAnimate>());
      EXPECT_EQ(Driver(shop::kIndicatorSlot).entry, Image(shop::kIndicatorOnImage));
      EXPECT_EQ(Driver(shop::kFirstRowSlot + 4).entry, Image(shop::kCategoryIcons[0][1])) << "highlighted icon";
    }
  }
  // The cursor now stands on row 1, so whatever row 4 had switched on must be back on its plain
  // image.
  EXPECT_EQ(Driver(shop::kExtrasSlot).entry, Image(shop::kExtrasOffImage)) << "left row 4";
  EXPECT_EQ(Driver(shop::kIndicatorSlot).entry, Image(shop::kIndicatorOffImage));
  EXPECT_EQ(Driver(shop::kFirstRowSlot + 4).entry, Image(shop::kCategoryIcons[0][0]));
  // Row 0 has been left and row 1 is under the cursor, so the two show images 8 and 11.
  EXPECT_EQ(Driver(shop::kFirstRowSlot + 0).entry, Image(8));
  EXPECT_EQ(Driver(shop::kFirstRowSlot + 1).entry, Image(11));
}

// The price is an inclusive limit: 1999 points fail and 2000 pass. The cap and the missing skill
// refuse although 5000 points would be enough.
TEST_F(ShopMenuTest, APurchaseStartsWithEnoughPointsAndIsRefusedOtherwise) {
  SkillRecord& special = rex::GuestPtr<SkillRecord>(table_.address())[kSpecial];
  struct Case {
    const char* what;
    int32_t points;
    uint8_t owned;
    int32_t draw;
    bool starts;
  };
  const Case cases[] = {
      {"one point short", 1999, 0, kSpecial, false},
      {"exactly the price", 2000, 0, kSpecial, true},
      {"a skill owned as often as its cap allows", 5000, 9, kSpecial, false},
      {"a row without a skill", 5000, 0, kSkillDrawNone, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Record().points = c.points;  // row 0 costs 2000
    Record().params_progress[kSpecial] = c.owned;
    special.count_cap = 9;
    // Overwrites what the load drew for row 0, since the menu reads the offered skill from here.
    ScreenEGlobals->draws[0] = c.draw;
    // An accepted purchase leaves the task in the asking state, so each case puts it back on the
    // menu by hand.
    rex::GuestPtr<TaskRecord>(main_)->update = State<&ScreenEStateMenu>();
    // The whole record is compared byte by byte. Even an accepted purchase may not touch points or
    // counts yet, because the player has still to confirm.
    const std::vector<uint8_t> before(rex::GuestPtr<uint8_t>(record_.address()),
                                      rex::GuestPtr<uint8_t>(record_.address()) + kSaveRecordSize);
    MenuFrame(PadBtnBottom);
    if (c.starts) {
      EXPECT_EQ(Sounds(), (std::vector<int32_t>{shop::kSoundConfirm, shop::kSoundBuy}));
      EXPECT_EQ(Caption().line, shop::kBuyLine);
      EXPECT_EQ(Update(main_), State<&ScreenEStateBuyAsk>());
      EXPECT_FLOAT_EQ(ScreenEGlobals->tint.x, shop::kDim);
    } else {
      EXPECT_EQ(Sounds(), std::vector<int32_t>{shop::kSoundRefused});
      // A refusal may show either of two lines, so both are accepted.
      EXPECT_TRUE(Caption().line == 23 || Caption().line == 31) << Caption().line;
      EXPECT_EQ(Update(main_), State<&ScreenEStateMenu>());
    }
    EXPECT_EQ(std::vector<uint8_t>(rex::GuestPtr<uint8_t>(record_.address()),
                                   rex::GuestPtr<uint8_t>(record_.address()) + kSaveRecordSize),
              before)
        << "the record waits for the save";
  }
}

TEST_F(ShopMenuTest, ThePurchaseAsksWithNoUnderTheCursorAndMovesTheChoice) {
  Record().points = 5000;
  MenuFrame(PadBtnBottom);
  while (Update(main_) == State<&ScreenEStateBuyAsk>()) ScreenEStateBuyAsk(main_);
  EXPECT_EQ(Update(main_), State<&ScreenEStateBuyConfirm>());
  // Choice 1 is no and 0 is yes, so a player who presses A once too often does not buy.
  EXPECT_EQ(ScreenEGlobals->confirm_choice, 1);
  EXPECT_EQ(Driver(shop::kChoiceSlotA).entry, SpriteSheetImageEntryOf(ScreenEGlobals->sprite_sets[0], 41));
  // Throws away the sounds of starting the purchase; taking them empties the list.
  Sounds();
  // The first frame holds both directions and must leave the choice at 1; the second holds one and
  // moves it to 0. One move sound for the two frames shows that the first did nothing.
  for (const uint16_t repeat : {uint16_t{PadBtnUp | PadBtnDown}, uint16_t{PadBtnDown}}) {
    PadRecord& pad = gPadBlock->records[PadGetPort(0)];
    pad.repeat = repeat;
    ScreenEStateBuyConfirm(main_);
    pad.repeat = 0;
  }
  EXPECT_EQ(ScreenEGlobals->confirm_choice, 0) << "both directions do nothing, one toggles";
  EXPECT_EQ(Sounds(), std::vector<int32_t>{shop::kSoundMove});
  EXPECT_EQ(Driver(shop::kChoiceSlotB).entry, SpriteSheetImageEntryOf(ScreenEGlobals->sprite_sets[0], 43));
  Press(PadBtnTop | PadBtnBottom);  // back wins over A, even on yes
  ScreenEStateBuyConfirm(main_);
  Press(0);
  EXPECT_EQ(Sounds(), std::vector<int32_t>{shop::kSoundLeave});
  EXPECT_EQ(Update(main_), State<&ScreenEStateMenuReturn>());
  while (Update(main_) == State<&ScreenEStateMenuReturn>()) ScreenEStateMenuReturn(main_);
  EXPECT_EQ(Update(main_), State<&ScreenEStateMenu>());
  // Asking had dimmed the board's tint to kDim; the return has to restore it fully before the menu
  // accepts input again.
  EXPECT_FLOAT_EQ(ScreenEGlobals->tint.x, 1.0f);
  EXPECT_EQ(Caption().line, shop::kRowCaption);
}

// The arrival's element was made on the board's set, whose data pack it draws with: it shows the board's image
// (another set's image would ask that pack for textures it does not hold).
TEST_F(ShopMenuTest, TheBoughtCardArrivesWithTheBoardsImageOverTheBoardsPack) {
  ScreenEGlobalsRecord& e = *ScreenEGlobals;
  // Enters the card's loading directly, without a purchase before it, so the sounds and the
  // element checked below come from this one call.
  rex::GuestPtr<TaskRecord>(main_)->update = State<&ScreenEStateCardLoad>();
  ScreenEStateCardLoad(main_);
  EXPECT_EQ(Update(main_), State<&ScreenEStateCardReveal>());
  EXPECT_EQ(Sounds(), std::vector<int32_t>{shop::kSoundCardIn});
  const SpriteDesc& arrival = *rex::GuestPtr<SpriteDesc>(Driver(shop::kArrivalSlot).target + kSpriteTaskWorkOffset);
  EXPECT_EQ(arrival.entry, Image(shop::kArrivalImage));
  EXPECT_EQ(arrival.package, e.buffers[shop::kFirstPackBuffer + shop::kArrivalSet]);
  // The driver keeps an entry of its own beside the element's descriptor, and the two must name
  // the same image.
  EXPECT_EQ(Driver(shop::kArrivalSlot).entry, Image(shop::kArrivalImage));
  EXPECT_EQ(Update(e.tasks[shop::kArrivalSlot]), State<&ScreenEElementAnimate>());
}

TEST_F(ShopMenuTest, LeavingSaysFarewellAndHandsTheScreenBackToTheHubOnTheShopsEntry) {
  MenuFrame(PadBtnTop | PadBtnBottom);  // Y wins over A
  EXPECT_EQ(Sounds().front(), shop::kSoundLeave);
  // The opening left the transition uncovering; after the reset, a cover can only come from the
  // leaving state.
  transition_->Reset();
  EXPECT_EQ(Update(main_), State<&ScreenEStateLeave>());
  EXPECT_TRUE(Caption().line == 30 || Caption().line == 34) << Caption().line;
  for (int32_t slot = shop::kCursorSlot; slot <= 19; ++slot) {
    // Not every slot in this range has to be filled, and an empty one has no task to read.
    if (ScreenEGlobals->tasks[slot] != 0) {
      EXPECT_EQ(Update(ScreenEGlobals->tasks[slot]), State<&StubNoOp>()) << slot;
    }
  }
  Press(PadBtnRightFace | PadBtnLeftFace);  // B and X do not cut the farewell short
  // One call short of the full farewell, so the cover has to start on exactly the next one.
  for (int f = 1; f < shop::kLeaveFrames; ++f) ScreenEStateLeave(main_);
  Press(0);
  EXPECT_FALSE(transition_->Covering());
  ScreenEStateLeave(main_);
  EXPECT_TRUE(transition_->Covering());
  EXPECT_EQ(transition_->Record().draw_callback, State<&HubCoverDraw>());
  EXPECT_EQ(Update(main_), State<&StubNoOp>());
  // Leaving creates the hub's main task anew and puts it in its slot, with the entry set so that
  // the cursor returns to the shop.
  const uint32_t hub = (*HubTasks)[hub::kMainSlot];
  ASSERT_NE(hub, 0u);
  EXPECT_EQ(HubWorkOf(hub).entry, kHubEntryShop);
  HubStateReturn(hub);  // the re-created hub's first frame releases the sub-screens
  for (const rex::be<uint32_t>& data : ScreenEGlobals->data) EXPECT_EQ(data, 0u);
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  // Each entry still filled in HubData stands for one reference the shop lent. If the number of
  // handles left equals that count, the shop has given back all of its own.
  int32_t lent = 0;
  for (const rex::be<uint32_t>& data : *HubData) lent += data != 0u ? 1 : 0;
  EXPECT_EQ(qvr1::testing::HandlesTaken(), lent) << "only the hub's lent references remain";
}

}  // namespace
