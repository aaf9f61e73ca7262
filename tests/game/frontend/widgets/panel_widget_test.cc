// The panel widget's tasks and interface: the 27 idle tasks a creation makes
// in their priority blocks over the sheets' sprites, the answers it resets, a
// second creation beside the first, the end that takes every task of its group
// and class (both panels'), the reset, the idle state and item 15's one-shot sprite.
#include "game/frontend/widgets/panel_widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/core/tasks/stub_no_op.h"
#include "game/frontend/widgets/constants.h"
#include "tests/game/frontend/widget_fixture.h"

namespace {

constexpr uint32_t kPanelBase = 0xA100;
constexpr uint32_t kPanelData0 = 0x1234, kPanelData1 = 0x5678;
// The sum is one main task, eleven animated slots of two tasks (the item that animates and the
// sprite it drives) and four plain slots of one: 1 + 11 * 2 + 4 = 27.
constexpr uint32_t kPanelTasks = 27;

class PanelWidgetTest : public qvr1::testing::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    sheet1_.emplace(64);
    // Taken after the fixture's own set-up, so that Live() counts what a test adds to the list and
    // not what was there before it.
    live_before_ = gTaskList->live_count;
  }
  void TearDown() override {
    // The end and one task pass come before the release of sheet 1, because the panel was created
    // over that sheet's address.
    PanelWidgetEnd();
    TaskRunAll();
    sheet1_.reset();
    WidgetTest::TearDown();
  }
  void Create() { PanelWidgetCreate(sheet(), kPanelData0, sheet1_->address(), kPanelData1, kPanelBase); }
  static TaskRecord& Record(uint32_t task) { return *rex::GuestPtr<TaskRecord>(task); }
  static uint32_t Item(int32_t slot) { return (*gPanelItems)[slot]; }
  // Holds for an animated slot, whose item task carries animation work with the sprite task as its
  // target. A plain slot is itself the drawn task, so its handle is used directly.
  static uint32_t SpriteOf(int32_t slot) { return Anim(Item(slot)).target; }
  uint32_t Live() const { return gTaskList->live_count - live_before_; }

  std::optional<qvr1::testing::GuestRegion> sheet1_;
  uint32_t live_before_ = 0;
};

TEST_F(PanelWidgetTest, CreationMakesTwentySevenIdleTasksInTheirPriorityBlocks) {
  *gPanelResult = 7;
  *gPanelChoice = -3;
  *gPanelMode = 1;
  // The answers and the mode hold 7, -3 and 1 at this point, so the checks that follow can pass
  // only if the creation itself wrote -1, -1 and 0.
  Create();
  EXPECT_EQ(Live(), kPanelTasks);
  EXPECT_EQ(*gPanelResult, -1);
  EXPECT_EQ(*gPanelChoice, -1);
  EXPECT_EQ(*gPanelMode, 0);
  EXPECT_EQ(gPanelColourA->w, 0.0f);
  EXPECT_EQ(gPanelColourB->x, 1.0f);
  EXPECT_EQ(Record(Item(0)).priority, kPanelBase);

  struct Slot {
    int32_t slot, order, sprite;  // sprite -1: a plain slot
  };
  // The order is an offset into two priority blocks: item tasks from base + 1, drawn tasks from
  // base + 17. Slot 15 with order 10 has its item at 0xA100 + 11 = 0xA10B and its sprite at 0xA100
  // + 27 = 0xA11B; plain slot 2 with order 11 has one task, at 0xA11C.
  const Slot slots[] = {{1, 0, 6},    {3, 1, 8},   {4, 2, 9},   {5, 3, 4},   {7, 4, 2},
                        {8, 5, 14},   {10, 6, 16}, {11, 7, 17}, {12, 8, 18}, {13, 9, 19},
                        {15, 10, 53}, {2, 11, -1}, {6, 12, -1}, {9, 13, -1}, {14, 14, -1}};
  for (const Slot& s : slots) {
    SCOPED_TRACE(s.slot);
    const uint32_t item = Item(s.slot);
    ASSERT_NE(item, 0u);
    const uint32_t drawn = s.sprite < 0 ? item : SpriteOf(s.slot);
    EXPECT_EQ(Record(drawn).priority, kPanelBase + 17 + static_cast<uint32_t>(s.order));
    EXPECT_EQ(Desc(drawn).package, kPanelData0);
    EXPECT_EQ(Desc(drawn).package_param, 0x20000u);
    if (s.sprite < 0) continue;
    EXPECT_EQ(Record(item).priority, kPanelBase + 1 + static_cast<uint32_t>(s.order));
    EXPECT_EQ(Desc(drawn).entry, EntryAddress(s.sprite));
    const SpriteAnimWork& a = Anim(item);
    EXPECT_EQ(a.entry, EntryAddress(s.sprite));
    EXPECT_EQ((std::vector<float>{a.length_a, a.clock_a, a.step_a, a.length_b, a.clock_b, a.step_b}),
              (std::vector<float>{8, 0, 1, 8, 0, 1}));
    EXPECT_EQ(a.mode, 0);
  }
  // The walk goes from the head's successor to the tail sentinel. A set holding just the stub
  // proves that no task in the whole list has another update function.
  std::set<uint32_t> updates;
  for (uint32_t t = gTaskList->head.next; t != rex::GuestAddressOf(&gTaskList->tail); t = Record(t).next) {
    updates.insert(Record(t).update);
  }
  EXPECT_EQ(updates, (std::set<uint32_t>{rex::GuestAddressOfFunction<&StubNoOp>()}));
  Frame();
  EXPECT_EQ(gDrawList->count, 0) << "nothing is drawn";
}

TEST_F(PanelWidgetTest, EndTakesEveryTaskOfTheGroupAndBothPanelsOfASecondCreation) {
  Create();
  // gPanelItems has one handle a slot and cannot name the tasks of two panels, so the end has to
  // find them by group and class.
  Create();
  TaskRunAll();
  EXPECT_EQ(Live(), 2 * kPanelTasks) << "a second creation leaves the first panel's tasks running";
  const uint32_t other = Task<&StubNoOp>(0x9000);  // group 2, class 0x200000, as screen P's
  // In the same group as the panel's tasks but of another class, so it must outlive the end: of 2
  // * 27 + 2 tasks, this one stays.
  const uint32_t unrelated = TaskCreateNamed(rex::GuestAddressOfFunction<&StubNoOp>(), 0, 0x9000, 2, 0x800000, "card");
  PanelWidgetEnd();
  TaskRunAll();
  EXPECT_EQ(Live(), 1u);
  EXPECT_EQ(Record(unrelated).update, rex::GuestAddressOfFunction<&StubNoOp>());
  EXPECT_NE(Record(other).update, rex::GuestAddressOfFunction<&StubNoOp>());
  EXPECT_TRUE(std::all_of(std::begin(*gPanelItems), std::end(*gPanelItems), [](uint32_t t) { return t == 0; }));
  TaskKill(unrelated);

  Create();
  *gPanelCardRequest = 0x1111;
  *gPanelCardHandle = 0x2222;
  // The two card words hold made-up numbers here, not real handles; the reset has to zero them
  // before the next end looks at them.
  PanelWidgetReset();
  EXPECT_EQ(*gPanelCardRequest, 0u);
  EXPECT_EQ(*gPanelCardHandle, 0u);
  EXPECT_EQ(Item(0), 0u);
  TaskRunAll();
  EXPECT_EQ(Live(), kPanelTasks) << "a reset ends nothing";
  PanelWidgetEnd();  // no words left: nothing to close or release
}

TEST_F(PanelWidgetTest, IdleStopsTheMainTaskAndHidesTheCursor) {
  Create();
  // A marker that differs from the stub. No task pass runs before the checks, so the function
  // itself is not called on these tasks.
  const uint32_t shown = rex::GuestAddressOfFunction<&PanelItemStateAnimate>();
  Record(Item(0)).update = shown;
  Record(SpriteOf(kPanelSlotCursor)).update = shown;
  Record(Item(kPanelSlotCursor)).update = shown;
  PanelWidgetIdle();
  EXPECT_EQ(Record(Item(0)).update, rex::GuestAddressOfFunction<&StubNoOp>());
  EXPECT_EQ(Record(SpriteOf(kPanelSlotCursor)).update, rex::GuestAddressOfFunction<&StubNoOp>());
  EXPECT_EQ(Record(Item(kPanelSlotCursor)).update, shown) << "the cursor's item task keeps its state";
  PanelWidgetModeSet(1);
  EXPECT_EQ(*gPanelMode, 1);
}

TEST_F(PanelWidgetTest, ItemFifteenShowsItsLastSpriteOnceOrHidesWhileTheRefreshPlays) {
  Create();
  *gPanelItem15Base = 56;
  // Mode -1 is a run that switches to its queued sprite at the end, and there the sprite is
  // hidden; with mode 1 it keeps its update function. Everything else checked below is the same
  // for both.
  for (int32_t mode : {-1, 1}) {
    SCOPED_TRACE(mode);
    const uint32_t drawn = rex::GuestAddressOfFunction<&PanelItemStateAnimate>();  // any state other than the stub
    Record(SpriteOf(kPanelSlotItem)).update = drawn;
    SpriteAnimWork& a = Anim(Item(kPanelSlotItem));
    a.mode = mode;
    a.queued_image = 57;
    // A clock away from 0 and a step away from 1, so that the restart of both tracks shows in the
    // values.
    a.clock_a = 3.0f;
    a.step_b = 0.0f;
    PanelWidgetItemSet();
    EXPECT_EQ(Record(SpriteOf(kPanelSlotItem)).update, mode == -1 ? rex::GuestAddressOfFunction<&StubNoOp>() : drawn);
    // The sprite is the base plus 2, 56 + 2 = 58, and not the queued 57.
    EXPECT_EQ(Desc(SpriteOf(kPanelSlotItem)).entry, EntryAddress(58));
    EXPECT_EQ(a.entry, EntryAddress(58));
    EXPECT_EQ(a.mode, 0) << "played once and held";
    EXPECT_EQ((std::vector<float>{a.clock_a, a.step_a, a.clock_b, a.step_b}), (std::vector<float>{0, 1, 0, 1}));
    EXPECT_EQ(a.queued_image, 57) << "the queued sprite stays";
  }
}

}  // namespace
