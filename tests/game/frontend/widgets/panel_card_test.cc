// The card of the skill under the panel's cursor through the real loader: X
// asks for archive entry 2045 + the skill, the card opens over the dimmed grid
// once the file is in, turns on X or a side direction (the stick too, except
// in the skill chooser) while the owner leaves the pad, closes on A or Y even
// while the owner keeps it, and 25 frames later is ended and its file
// released; a request the loader refuses is stored as 0 and leaves the grid as
// it was, and ending the panel while the file loads leaves nothing behind.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game/core/tasks/stub_no_op.h"
#include "game/frontend/widgets/constants.h"
#include "game/frontend/widgets/panel_widget.h"
#include "game/frontend/widgets/skill_card.h"
#include "game/render/resources/pool.h"
#include "game/services/loader/loader.h"
#include "tests/game/frontend/widgets/panel_fixture.h"
#include "tests/game/services/loader_counts.h"
#include "tests/game/services/loader_rig.h"
#include "tests/support/guest/drive_until.h"
#include "tests/support/host/log_capture.h"

namespace {

constexpr uint16_t kA = PadBtnBottom, kX = PadBtnLeftFace, kY = PadBtnTop;
constexpr int32_t kSkill = 9;
constexpr int32_t kArchiveEntries = 2100;
constexpr int kCloseFrames = 25;

class PanelCardTest : public qvr1::testing::PanelTest {
 protected:
  void BeforeWidgets() override { rig_.Start(8, 8, kArchiveEntries); }
  void AfterWidgets() override { rig_.Stop(); }
  void SetUp() override {
    PanelTest::SetUp();
    // The card's file is a sheet of the five overlay images.
    const uint32_t overlays = qvr1::testing::PoolSheet({{0, 40, 20}, {1, 8, 6}, {2, 8, 6}, {3, 8, 6}, {4, 10, 4}});
    const uint8_t* bytes = rex::GuestPtr<uint8_t>(overlays);
    std::vector<std::vector<uint8_t>> entries(kArchiveEntries);
    entries[2045 + kSkill].assign(bytes, bytes + PoolBlockSize(overlays));
    PoolFree(overlays);
    rig_.OpenArchive(0, "data.afs", entries);
    Skill(kSkill, 1, 0);
    Own(0, kSkill);
    Create();
  }
  // Opens the panel of `kind` on the skill, in the grid with the cursor on it.
  void OpenOnSkill(int32_t kind) {
    PanelWidgetDraw(kind, 0, 0, 0, kSkill);
    for (int f = 0; f < 16; ++f) Frame();
    if (kind != 3) FrameWith(kA);
    ASSERT_TRUE(In<&PanelWidgetStateGrid>());
  }
  // Frames of the panel and the loader until the card is up.
  void UntilTheCardIsUp() {
    qvr1::testing::DriveUntil(
        [] {
          Frame();
          qvr1::testing::LoaderRig::Frame();
        },
        [] { return In<&PanelWidgetStateCardInput>(); }, "the card's opening");
    for (int f = 0; f < 8; ++f) Frame();  // the zoom-in
    ASSERT_EQ(CardMode(), kSkillCardAtRest);
  }
  template <auto State>
  static bool In() {
    return Update(Slot(0)) == rex::GuestAddressOfFunction<State>();
  }
  static int32_t CardMode() {
    return rex::GuestPtr<SkillCardControl>(gSkillCard->tasks[0] + kSpriteTaskWorkOffset)->mode;
  }

  qvr1::testing::LoaderRig rig_;
};

TEST_F(PanelCardTest, XOpensTheCardThroughTheLoaderAndAClosingButtonEndsIt25FramesLater) {
  OpenOnSkill(1);
  FrameWith(kX);
  EXPECT_TRUE(In<&PanelWidgetStateCardLoad>());
  EXPECT_EQ(static_cast<int32_t>(LoadRequestAt(*gPanelCardRequest).file_id), 2045 + kSkill);
  EXPECT_EQ(Anim(Slot(kPanelSlotItem)).mode, 0) << "item 15 shows its last sprite";
  UntilTheCardIsUp();
  EXPECT_EQ(*gPanelCardRequest, 0u);
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
  const uint32_t handle = *gPanelCardHandle;
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(*gPanelCardData, LoadedDataAt(handle).data);
  EXPECT_EQ(gSkillCard->sheet_b, *gPanelCardData);
  EXPECT_EQ(gSkillCard->record, *gSkillTable + kSkill * static_cast<uint32_t>(sizeof(SkillRecord)));
  EXPECT_EQ(gSkillCard->base_priority, kPanelBase + 17);
  EXPECT_EQ(gPanelColourA->x, widgets::kPanelDim) << "the grid dims behind the card";

  FrameWith(kA);
  EXPECT_TRUE(In<&PanelWidgetStateCardClose>());
  EXPECT_EQ(*gPanelResult, -1) << "A closes the card, it picks nothing";
  for (int f = 1; f < kCloseFrames; ++f) Frame();
  EXPECT_NE(gSkillCard->tasks[0], 0u) << "24 frames on, the card is still there";
  EXPECT_EQ(qvr1::testing::HandleReferences(handle), 1);
  Frame();
  EXPECT_TRUE(In<&PanelWidgetStateGrid>());
  EXPECT_EQ(gSkillCard->tasks[0], 0u);
  EXPECT_EQ(qvr1::testing::HandleReferences(handle), -1) << "the card's file released";
  EXPECT_EQ(*gPanelCardHandle, 0u);
  EXPECT_EQ(*gPanelCardData, 0u);
  EXPECT_EQ(gPanelColourA->x, 1.0f);
  EXPECT_EQ(Anim(Slot(kPanelSlotItem)).mode, -1) << "item 15 refreshed";
}

TEST_F(PanelCardTest, TheCardTurnsOnThePadAndClosesWhoeverHasIt) {
  struct Case {
    const char* what;
    int32_t kind, mode;
    uint16_t pressed, stick_pressed;
    bool turns;
  };
  const Case cases[] = {
      {"X turns", 1, 0, kX, 0, true},
      {"a side direction turns", 3, 0, PadBtnLeft, 0, true},
      {"the stick turns the page view's card", 1, 0, 0, PadBtnRight, true},
      {"the stick does not turn the chooser's card", 3, 0, 0, PadBtnRight, false},
      {"nothing turns while the owner has the pad", 1, 1, kX, PadBtnRight, false},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    OpenOnSkill(c.kind);
    FrameWith(kX);
    UntilTheCardIsUp();
    PanelWidgetModeSet(c.mode);
    FrameWith(c.pressed, 0, c.stick_pressed);
    EXPECT_EQ(CardMode() == kSkillCardFlipping, c.turns);
    for (int f = 0; f < 8; ++f) Frame();
    FrameWith(i % 2 == 0 ? kA : kY);
    EXPECT_TRUE(In<&PanelWidgetStateCardClose>()) << "A and Y close whatever the mode";
    for (int f = 0; f < kCloseFrames; ++f) Frame();
    EXPECT_EQ(gSkillCard->tasks[0], 0u);
    PanelWidgetModeSet(0);
  }
}

TEST_F(PanelCardTest, ARefusedRequestIsStoredAsZeroAndEndingThePanelLeavesNoRequest) {
  OpenOnSkill(3);
  std::vector<uint32_t> taken;
  for (uint32_t r = LoaderRequest(2045, 0, 1); r != kLoaderNoRecord; r = LoaderRequest(2045, 0, 1)) taken.push_back(r);
  qvr1::testing::LogCapture log;
  FrameWith(kX);
  EXPECT_EQ(*gPanelCardRequest, 0u);
  EXPECT_TRUE(In<&PanelWidgetStateGrid>());
  EXPECT_TRUE(log.Contains("the panel's card of skill 9 was refused by the loader"));
  for (uint32_t r : taken) LoaderClose(r, 0);

  FrameWith(kX);
  EXPECT_TRUE(In<&PanelWidgetStateCardLoad>());
  PanelWidgetEnd();
  EXPECT_EQ(*gPanelCardRequest, 0u);
  EXPECT_EQ(qvr1::testing::RequestsTaken(), 0);
}

}  // namespace
