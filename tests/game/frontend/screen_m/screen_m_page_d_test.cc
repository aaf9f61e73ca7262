// Page D's opening and step sequence and page A's title and menu, run frame by
// frame: the steps' timing, streams, holders and single cover; the menu's
// wrapping moves, its kept highlight, its confirmation and its way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/battle/state/battle_work.h"
#include "game/frontend/options_module.h"
#include "game/frontend/screen_m/screen_m_pages.h"
#include "game/frontend/screen_m/screen_m_score.h"
#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/script/flow/event_resources.h"
#include "game/ui/sprite/sprite_group.h"
#include "game/ui/sprite/sprite_records.h"
#include "rex/cpu/registration.h"
#include "tests/game/frontend/screen_m/screen_m_fixture.h"
#include "tests/support/doubles/calls_heard.h"

namespace {

using qvr1::testing::FlowCoverLine;

// Drives two pages one frame at a time and compares their state functions, heard steps and sprite
// slots with what is expected. For page D a helper loads the files, skips the opening with Start,
// completes the cover by hand and clears the recordings, so that the tests start at the first step
// with empty lists. Page A is loaded and started inside its own test and then fed a chain of pad
// presses, each building on the selection the one before left. CallsHeard objects are kept in
// short scopes, because RunUntil and Press make their own.
class ScreenMPageDTest : public qvr1::testing::ScreenMFixture {
 protected:
  // Page D from its load to its first step, the opening skipped with Start and its cover completed.
  uint32_t RunToSteps() {
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      EventResourcesRequestB();
      ScreenMPageDStart();
    }
    const uint32_t task = ScreenM2Block().head.page_task;
    EXPECT_TRUE(RunUntil(task, rex::GuestAddressOfFunction<&ScreenMPageDStateIntro>()));
    // Start is pressed as soon as the intro state is reached, which is why stream 79 is the one
    // stream heard so far.
    Press(PadBtnStart);
    EXPECT_TRUE(RunUntil(task, rex::GuestAddressOfFunction<&ScreenMPageDStateIntroCover>()));
    EXPECT_EQ(Heard("StreamPlay"), std::vector<std::string>{"StreamPlay(0,79,0)"}) << "skipped before stream 1271";
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      // The test reports the cover as completed itself; the page waits in its cover state for this
      // call before it goes on to the steps.
      ScreenMPageDCoverDone();
    }
    EXPECT_TRUE(RunUntil(task, rex::GuestAddressOfFunction<&ScreenMPageDWait1>()));
    // The opening's stream and cover would otherwise be counted among those of the steps.
    steps_.heard.clear();
    ClearSceneRequests();
    return task;
  }
};

TEST_F(ScreenMPageDTest, TheStepsRunTheirFramesStreamsAndHoldersAndCoverOnce) {
  struct Case {
    const char* name;
    std::vector<int> start_frames;  // step frames in which Start is pressed
    int covers_before_end;
  };
  // The second case presses Start at frames 200 and 900 but expects one cover: the second press
  // must not start another.
  const Case cases[] = {{"without input", {}, 0}, {"Start twice", {200, 900}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    steps_.heard.clear();
    ClearSceneRequests();
    const uint32_t task = RunToSteps();
    const uint32_t end = rex::GuestAddressOfFunction<&ScreenMPageDStateEnd>();
    int frames = 0;
    // The limit of 3000 ends the loop if the page never reaches its end state, and the frame count
    // below then fails instead of the test hanging.
    while (Update(task) != end && frames < 3000) {
      const bool press = std::find(c.start_frames.begin(), c.start_frames.end(), frames) != c.start_frames.end();
      if (press)
        Press(PadBtnStart);
      else {
        qvr1::testing::CallsHeard calls_heard(steps_);
        Frame();
      }
      ++frames;
    }
    // The count is the same with and without Start, so the press does not shorten the sequence.
    EXPECT_EQ(frames, 1950);
    EXPECT_EQ(Heard("TransitionStartCover").size(), static_cast<size_t>(c.covers_before_end));
    EXPECT_EQ(Heard("StreamPlay"),
              (std::vector<std::string>{"StreamPlay(0,1273,0)", "StreamPlay(1,1274,0)", "StreamPlay(0,1273,0)",
                                        "StreamPlay(1,1275,0)", "StreamPlay(0,1273,0)", "StreamPlay(1,1276,0)",
                                        "StreamPlay(0,1273,0)", "StreamPlay(1,1277,0)", "StreamPlay(0,1273,0)",
                                        "StreamPlay(1,1278,0)"}));
    {
      qvr1::testing::CallsHeard calls_heard(steps_);
      // One more frame runs the end state. Without input this is where the cover starts; after a
      // press the list must still hold the single earlier one.
      Frame();
    }
    EXPECT_EQ(Update(task), kTaskIdle);
    EXPECT_EQ(Heard("TransitionStartCover"), std::vector<std::string>{FlowCoverLine(10)})
        << "one cover: the player's or the end's";
    const ScreenM2Res& block = ScreenM2Block();
    // Holders are expected in the even slots 0 to 10, and the odd slots between them must stay 0.
    for (int32_t slot = 0; slot < 11; ++slot)
      EXPECT_EQ(block.holders[slot] != 0, slot % 2 == 0) << "holder " << slot << ": its element exists";
    const uint32_t holder = block.holders[0];
    EXPECT_EQ(rex::Load<uint32_t>(holder + 48), block.head.data[0]);
    EXPECT_EQ(rex::Load<uint16_t>(holder + 52), 0x6800);
    // The 12 and the 6 below are image 3's place in the test sheet, 4 * 3 across and 2 * 3 down.
    EXPECT_EQ(rex::Load<uint16_t>(holder + 60), 12) << "image 3's first frame at x 12";
    EXPECT_EQ(rex::Load<uint16_t>(holder + 62), 6);
    // Slot 10 lies 160 above slot 0, which is 16 for each slot in between.
    EXPECT_EQ(rex::Load<uint16_t>(block.holders[10] + 52), 0x6800 + 160);
    qvr1::testing::CallsHeard calls_heard(steps_);
    ScreenM3Release();
    EXPECT_EQ(Update(holder), kTaskDead);
    EventResourcesClearB();
  }
}

TEST_F(ScreenMPageDTest, AShowStepWhosePictureTheFileLacksPlacesNoPicture) {
  const uint32_t task = RunToSteps();
  const uint32_t pictures = ScreenM2Block().head.data[0];
  // With a count of 0 no picture number is in range. It is set after the opening, so the steps
  // alone run with the emptied file.
  rex::GuestPtr<SpriteSheet>(pictures)->image_offset_count = 0;
  const uint32_t end = rex::GuestAddressOfFunction<&ScreenMPageDStateEnd>();
  int frames = 0;
  for (; Update(task) != end && frames < 3000; ++frames) {
    qvr1::testing::CallsHeard calls_heard(steps_);
    Frame();
  }
  EXPECT_EQ(frames, 1950) << "the steps run on";
  // The elements themselves must still be created; a width of 0 shows that no picture gave them a
  // size.
  for (const int32_t element : {6, 8, 10, 12}) {
    SCOPED_TRACE(element);
    const uint32_t shown = SpriteSlotAt(SpriteSlotOf(*gSpriteGroupCurrent, element, "screen M test")).task;
    ASSERT_NE(shown, 0u);
    EXPECT_EQ(rex::GuestPtr<SpriteTask>(shown)->width, 0.0f) << "not sized by a picture";
  }
  qvr1::testing::CallsHeard calls_heard(steps_);
  ScreenM3Release();
  EventResourcesClearB();
}

TEST_F(ScreenMPageDTest, PageAMovesItsHighlightWithWrapKeepsItAndConfirmsTheItem) {
  {
    qvr1::testing::CallsHeard calls_heard(steps_);
    EventResourcesRequest();
    ScreenMPageAStart();
  }
  EXPECT_EQ(*gScreenMPoints, gScreenMScore.address()) << "a new series hands its record to the battle";
  const uint32_t task = gEventResources->tasks[0];
  ASSERT_TRUE(RunUntil(task, rex::GuestAddressOfFunction<&ScreenMPageAStateTitle>()));
  const uint32_t group = gEventResources->group;
  PadRecord& pad = gPadBlock->records[gPadBlock->player_map[0]];
  struct Step {
    const char* name;
    uint16_t pressed, stick;
    int32_t selection;
    uint32_t state;
  };
  const uint32_t menu = rex::GuestAddressOfFunction<&ScreenMPageAStateMenu>();
  const uint32_t title = rex::GuestAddressOfFunction<&ScreenMPageAStateTitle>();
  // The rows run in order on one page, with the selection going 0, 2, 0, 1, 2, 2, 2. The first
  // presses Start together with Y, the button that leaves the menu, and must still end in the
  // menu.
  const Step steps[] = {
      {"Start opens the menu", PadBtnStart | PadBtnTop, 0, 0, menu},
      {"up on the first item wraps to the last", PadBtnUp, 0, 2, menu},
      {"down on the last wraps to the first", PadBtnDown, 0, 0, menu},
      {"the stick moves like the pad", 0, PadBtnDown, 1, menu},
      {"a move wins over A", PadBtnDown | PadBtnBottom, 0, 2, menu},
      {"Y goes back to the title", PadBtnTop, 0, 2, title},
      {"the menu opens on the kept item", PadBtnStart, 0, 2, menu},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    pad.stick_pressed = s.stick;
    Press(s.pressed);
    // Press clears the pad's pressed word but not the stick's, which would otherwise repeat the
    // move in the frames that follow.
    pad.stick_pressed = 0;
    ASSERT_TRUE(RunUntil(task, s.state));
    EXPECT_EQ(*gScreenMPageASel, s.selection);
    const int32_t highlights[] = {10, 17, 24};
    if (s.state == menu) {
      // Item n has its element in slot 8 + n, so item 2's highlight is image 24 in slot 10.
      // Confirming it further down changes that same slot to 29.
      EXPECT_EQ(ImageOf(group, 8 + s.selection), highlights[s.selection]);
    }
  }
  steps_.heard.clear();
  ClearSceneRequests();
  Press(PadBtnBottom);
  EXPECT_EQ(Update(task), kTaskIdle);
  EXPECT_EQ(gGameState->screen_m_item, 2);
  EXPECT_EQ(ImageOf(group, 10), 29);
  // A request is listed as scene and argument: scene 26 with argument 0, and nothing pending
  // behind it.
  EXPECT_EQ(SceneRequests(), std::vector<std::string>{"26,0"});
  EXPECT_EQ(Heard("TransitionStartCover"), std::vector<std::string>{FlowCoverLine(10)});
  qvr1::testing::CallsHeard calls_heard(steps_);
  EventResourcesRelease();
}

}  // namespace
