// The controller settings page on the large menu's running frame: the sides
// follow pad connection, the control type steps, a held button's assignment
// cycles through the action values, leaving applies the configurations, and
// the vibration test runs 20 updates on the pad that switched it on and is
// stopped on that pad.
#include "game/frontend/options/pages/pad_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/frontend/options/shared/big_menu_work.h"
#include "game/frontend/options/shared/constants.h"
#include "game/frontend/options/shared/stored_settings.h"
#include "game/model/constants.h"
#include "game/model/data/model_file.h"
#include "game/model/data/motion_file.h"
#include "game/render/batch/screen_offset.h"
#include "game/render/work/system_work_address.h"
#include "game/scene/flow/records/game_state.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/frontend/options/options_frame_fixture.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/support/doubles/calls_heard.h"
#include "tests/support/host/log_capture.h"

namespace {

using PadBytes = std::array<uint8_t, kPadMapBytes>;
using qvr1::testing::ClipPlan;
using qvr1::testing::GuestFile;
using qvr1::testing::LoaderPools;
using qvr1::testing::LogCapture;
using qvr1::testing::MotionPlan;
using qvr1::testing::NodePlan;
using qvr1::testing::TrackPlan;

class OptionsPadTest : public qvr1::testing::OptionsFrameFixture {
 protected:
  void SetUp() override {
    OptionsFrameFixture::SetUp();
    // Player p uses pad record p. Connect and PressOn index the records by player number directly
    // and depend on this mapping.
    for (uint32_t p = 0; p < kPadCount; ++p) gPadBlock->player_map[p] = static_cast<int32_t>(p);
    for (uint32_t p = 0; p < 2; ++p) std::ranges::copy(kDefaultPad, gGameState->settings.pad_maps[p]);
  }
  // The page's view of a connected pad is set through both fields, so they have to change
  // together.
  static void Connect(uint32_t player, bool connected) {
    PadRecord& pad = gPadBlock->records[player];
    pad.status = connected ? kPadStatusAnswered : 0u;
    pad.seen = connected ? 1 : 0;
  }
  void Enter() {
    RunToTopMenu();
    EnterPage(2, rex::GuestAddressOfFunction<&PadPageRun>());
    ForgetHeard();
  }
  // One frame with player `player`'s pad reporting the words.
  void PressOn(uint32_t player, uint16_t pressed, uint16_t repeat, uint16_t held = 0) {
    PadRecord& pad = gPadBlock->records[player];
    pad.pressed = pressed;
    pad.repeat = repeat;
    pad.held = held;
    qvr1::testing::CallsHeard calls_heard(steps_);
    Frame();
    pad.pressed = 0;
    pad.repeat = 0;
  }
  // Gives 0 for a side without a task, which no state's address can be mistaken for.
  static uint32_t SideState(int32_t side) {
    const uint32_t task = gBigMenuWork->side_tasks[side];
    return task == 0 ? 0 : rex::GuestPtr<TaskRecord>(task)->update.Get();
  }
  static PadBytes Bytes(const uint8_t* config) {
    PadBytes bytes;
    std::copy_n(config, bytes.size(), bytes.begin());
    return bytes;
  }
  int Count(std::string_view name) const {
    int n = 0;
    for (const auto& step : steps_.heard) n += step.name == name ? 1 : 0;
    return n;
  }

  // The first byte is the control type and the assignments start at the third. Button row 4 is
  // therefore byte 6, with the value 2.
  static constexpr PadBytes kDefaultPad = {0, 1, 0, 5, 0, 3, 2, 8, 4, 1};
};

TEST_F(OptionsPadTest, AssignmentsCycleThroughTheActionValuesAndLeaveOthersAlone) {
  struct Case {
    uint8_t value, next, previous;
  };
  // The cycle is not in numeric order: 0, 1, 2, 4, 8, 3, 5, 6, 7, 15 and back to 0. So 8 is
  // followed by 3, and stepping back from 3 gives 8. Values outside the list, such as 9 and 200,
  // stay as they are in both directions.
  const Case cases[] = {{0, 1, 15}, {1, 2, 0}, {2, 4, 1},  {4, 8, 2},  {8, 3, 4}, {3, 5, 8},
                        {5, 6, 3},  {6, 7, 5}, {7, 15, 6}, {15, 0, 7}, {9, 9, 9}, {200, 200, 200}};
  Enter();
  uint8_t* assign = gGameState->settings.pad_maps[1] + kPadConfigAssign;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.value));
    assign[3] = c.value;
    PadAssignNext(1, 3);
    EXPECT_EQ(assign[3], c.next);
    // Written again because the step before changed it; both directions start from the same value.
    assign[3] = c.value;
    PadAssignPrev(1, 3);
    EXPECT_EQ(assign[3], c.previous);
  }
}

// The type is read from the active record itself. Types 0 and 1 write fixed layouts, type 2 copies
// the player's stored assignments, and an unknown type such as 7 changes nothing.
TEST_F(OptionsPadTest, ApplyGivesTheActiveRecordsTheLayoutOfTheirType) {
  struct Case {
    uint8_t type;
    PadBytes active;  // from an active record of all 0xEE with that type
  };
  const PadBytes custom = {2, 1, 15, 7, 6, 5, 3, 8, 4, 2};
  const Case cases[] = {{0, {0, 0xEE, 0, 5, 0, 3, 2, 8, 4, 1}},
                        {1, {1, 0xEE, 0, 5, 0, 3, 1, 2, 8, 4}},
                        {2, {2, 0xEE, 15, 7, 6, 5, 3, 8, 4, 2}},
                        {7, {7, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}}};
  std::ranges::copy(custom, gGameState->settings.pad_maps[0]);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    uint8_t* active = gGameState->default_pad_maps[0];
    // The filler makes every byte that PadAssignApply leaves alone visible. The second byte stays
    // 0xEE for all types, even type 2, although the stored configuration has 1 there.
    std::fill_n(active, kPadMapBytes, uint8_t{0xEE});
    active[0] = c.type;
    PadAssignApply(0);
    EXPECT_EQ(Bytes(active), c.active);
  }
}

TEST_F(OptionsPadTest, SidesFollowPadConnectionAndLeavingAppliesTheEditedConfigurations) {
  // Only player 0 is connected when the page opens, so side A can start while side B has to wait.
  Connect(0, true);
  Enter();
  EXPECT_EQ(gBigMenuWork->model_handle, 0u) << "the test's model file is no loaded file: no model";
  EXPECT_EQ(gBigMenuWork->instances[0], 0u);
  EXPECT_EQ(gBigMenuWork->pad_files_ready, 1);
  for (int frame = 0; frame < 25; ++frame) PressOn(0, 0, 0);
  EXPECT_EQ(SideState(0), rex::GuestAddressOfFunction<&PadSideRunA>());
  EXPECT_EQ(SideState(1), rex::GuestAddressOfFunction<&PadSideIdleB>()) << "no pad of players 1 to 3";
  // Side B serves players 1 to 3, so the pad that wakes it need not be player 1's.
  Connect(2, true);
  for (int frame = 0; frame < 25; ++frame) PressOn(0, 0, 0);
  EXPECT_EQ(SideState(1), rex::GuestAddressOfFunction<&PadSideRunB>()) << "player 2's pad brings side B up";

  // Side A: control type 0 -> 1 -> 2, then Y held edits its assignment (button r 4).
  PressOn(0, 0, PadBtnRight);
  // Type 2 is the one for which PadAssignApply copies stored assignments, so the edit that follows
  // can be seen in the active record on leaving.
  PressOn(0, 0, PadBtnRight);
  EXPECT_EQ(gGameState->settings.pad_maps[0][kPadConfigType], 2);
  EXPECT_EQ(gBigMenuWork->unsaved, 1);
  PressOn(0, 0, 0, PadBtnTop);
  EXPECT_EQ(SideState(0), rex::GuestAddressOfFunction<&PadAssignEdit>());
  EXPECT_EQ(gBigMenuWork->edited_rows[0], 4);
  // The button is passed as held again; without it this frame would count as letting go and end
  // the edit. Right moves the value one step along the cycle, from 2 to 4.
  PressOn(0, 0, PadBtnRight, PadBtnTop);
  EXPECT_EQ(gGameState->settings.pad_maps[0][kPadConfigAssign + 4], 4) << "2 -> 4";
  // With nothing held, the side returns to its normal state and its edited row goes back to -1,
  // meaning none.
  PressOn(0, 0, 0, 0);
  EXPECT_EQ(SideState(0), rex::GuestAddressOfFunction<&PadSideRunA>());
  EXPECT_EQ(gBigMenuWork->edited_rows[0], -1);

  Connect(2, false);
  PressOn(0, 0, 0);
  EXPECT_EQ(SideState(1), rex::GuestAddressOfFunction<&PadSideIdleB>()) << "its pad gone, side B clears";

  PressOn(3, PadBtnStart, 0);  // Start on any pad leaves
  EXPECT_EQ(Main().update, rex::GuestAddressOfFunction<&PadPageFadeOut>());
  // Both side tasks are already gone when the fade begins, and the configurations have been
  // applied by then.
  EXPECT_EQ(gBigMenuWork->side_tasks[0], 0u);
  EXPECT_EQ(gBigMenuWork->side_tasks[1], 0u);
  // Type 2 with the default assignments, except byte 6, which the edit changed from 2 to 4.
  EXPECT_EQ(Bytes(gGameState->default_pad_maps[0]), (PadBytes{2, 1, 0, 5, 0, 3, 4, 8, 4, 1}));
  RunUntil(rex::GuestAddressOfFunction<&BigMenuTopMenu>());
  // The top menu returns to the item the page was entered from.
  EXPECT_EQ(gBigMenuWork->cursor, 2);
}

TEST_F(OptionsPadTest, TheVibrationTestRunsTwentyUpdatesOnThePadThatSwitchedItOn) {
  struct Case {
    uint32_t player;  // the pad that switches vibration on
    int32_t side;
  };
  // Player 0 drives side A and player 3 drives side B, so the second case tells the pad's number,
  // 3, apart from the side's number, 1.
  for (const Case c : {Case{0, 0}, Case{3, 1}}) {
    SCOPED_TRACE(c.player);
    for (uint32_t p = 0; p < kPadCount; ++p) Connect(p, p == 0 || p == c.player);
    // Starts from off, so that the press to the right below is a change to on and starts the test.
    gGameState->settings.pad_maps[c.side][kPadConfigVibration] = 0;
    // The page is entered for the first case only; the second goes on in the same running page.
    if (gBigMenuWork->main_task == 0) Enter();
    // Gives a side whose pad was just connected time to come up before it receives input.
    for (int frame = 0; frame < 25; ++frame) PressOn(0, 0, 0);
    PressOn(c.player, 0, PadBtnDown);  // to the vibration item
    ForgetHeard();
    PressOn(c.player, 0, PadBtnRight);
    EXPECT_EQ(gGameState->settings.pad_maps[c.side][kPadConfigVibration], 1);
    ASSERT_EQ(steps_.ArgumentsOf("PadSetVibrationSlow"), (std::vector<StepValue>{c.player, 255u}));
    int updates = 1;  // the test task ran in the frame that made it
    // PadClearInput marks the end of the test. The limit of 40 ends the loop if that call never
    // comes, and the count check then fails.
    while (Count("PadClearInput") == 0 && updates < 40) {
      PressOn(0, 0, 0);
      ++updates;
    }
    // The count began at 1 for the frame that created the task, so the loop adds 19 more.
    EXPECT_EQ(updates, 20);
    EXPECT_EQ(steps_.ArgumentsOf("PadClearInput"), (std::vector<StepValue>{c.player}));

    // On again, then off at once: the running test stops on its own pad, whose vibration goes off again.
    PressOn(c.player, 0, PadBtnLeft);
    // Starts a second test, which is still in its first update when the next press switches
    // vibration off.
    PressOn(c.player, 0, PadBtnRight);
    // The flag means off, so a zero here says that vibration is on.
    EXPECT_EQ(PadRecordOfPlayer(c.player).flags & kPadFlagVibrationOff, 0u) << "vibration on";
    ForgetHeard();
    PressOn(c.player, 0, PadBtnLeft);
    // The stop comes in the same frame as the press and names the pad that started the test, not
    // the side.
    EXPECT_EQ(steps_.ArgumentsOf("PadClearInput"), (std::vector<StepValue>{c.player}));
    EXPECT_EQ(PadRecordOfPlayer(c.player).flags & kPadFlagVibrationOff, kPadFlagVibrationOff) << "vibration off";
    PressOn(c.player, 0, PadBtnUp);  // back to the control type
  }
}

// The controller model's binding takes the bound motion only when the model's
// switch names and the motion's tracks pass the binding checks; a damaged
// motion leaves the binding without one (it is never evaluated), logged.
TEST_F(OptionsPadTest, TheControllerModelsBindingTakesOnlyAMotionTheChecksAccept) {
  for (const bool damaged : {false, true}) {
    SCOPED_TRACE(damaged ? "damaged motion" : "sound motion");
    const auto serve_others = steps_.stand_ins["LoaderRequest"];
    steps_.stand_ins["LoaderRequest"] = [&, serve_others](StepArguments a) -> std::optional<StepValue> {
      const int32_t id = std::get<int32_t>(a[0]);
      if (id != options::kPadFiles[0] && id != options::kPadFiles[1]) return serve_others(a);
      GuestFile file(0x2000);
      if (id == options::kPadFiles[0]) {
        const uint32_t model =
            WriteModelFile(file, {NodePlan{.name = "Root"}}, {{.alternatives = {NodePlan{.name = "Tip"}}}}, 1);
        // The binding matches the model's switch name with the motion's track name, so both files
        // have to carry "Tip".
        const uint32_t names = file.Take(qvr1::model::kNameBytes);  // the switch node's, which the binding reads
        rex::WriteGuestString(names, "Tip", qvr1::model::kNameBytes);
        rex::GuestPtr<ModelFile>(model)->name = names;
      } else {
        const uint32_t set =
            WriteMotionSet(file, MotionPlan{{"Tip"}, {ClipPlan{.tracks = {TrackPlan{.rotation = {{0, 0, 0, 0}}}}}}});
        // Points the track names 0x100 bytes past the end of the file's own block, which the
        // binding checks must reject before the names are read.
        if (damaged) rex::GuestPtr<MotionSet>(set)->track_names = file.address() + file.capacity() + 0x100;
      }
      // The built block passes to the request, which owns it from here on, so it outlives the
      // local GuestFile.
      const uint32_t request = LoaderPools::FinishedOwning(file.TakeOver());
      LoadRequestAt(request).file_id = id;
      return StepValue(request);
    };
    LogCapture log;
    Enter();
    qvr1::testing::CallsHeard calls_heard(steps_);
    // The page can be running before its files are ready, so frames are run until the flag is set,
    // 100 at most.
    for (int frame = 0; frame < 100 && gBigMenuWork->pad_files_ready == 0; ++frame) Frame();
    ASSERT_EQ(gBigMenuWork->pad_files_ready, 1);
    ASSERT_NE(gBigMenuWork->model_handle, 0u) << "the controller model is made";
    // Holds a motion exactly when the file is sound. The model itself is made in both rounds, so a
    // rejected motion does not cost the page its picture.
    EXPECT_EQ(gBigMenuWork->pad_binding.motion[0] != 0u, !damaged);
    EXPECT_EQ(log.ContainsPrefix("controller page: the binding motion"), damaged);
    // Each round needs a freshly loaded module, so the fixture is taken down and set up by hand.
    // The SetUp after the last round leaves a live fixture for the framework's own TearDown.
    TearDown();
    SetUp();
  }
}

TEST_F(OptionsPadTest, EachSidesControllerPictureStandsInsideTheOutputOverItsSide) {
  // The 960-wide layout as a 16:9 output shows it: 82 to 878 across, 448 down.
  constexpr float kShownLeft = 82.0f, kShownRight = 878.0f, kShownBottom = 448.0f;
  // With no screen offset the vertices can be compared with the layout's coordinates directly.
  RenderSetScreenOffset(SystemWorkBlock(), 0.0f, 0.0f);
  float left_of_side[2] = {};
  for (const int32_t side : {0, 1}) {
    SCOPED_TRACE(side);
    rex::GuestLocal<std::array<rex::be<int32_t>, 16>> task;  // the display task; its side at +48
    (*task)[12] = side;
    // Discards whatever was drawn before, so that the next take holds this picture alone.
    TakeDrawnBatches();
    PadModelDraw(task.address(), 0);
    const auto drawn = TakeDrawnBatches();
    ASSERT_EQ(drawn.size(), 1u);
    // Each bound starts at the opposite edge, so the vertices pull it to their own extent: a
    // picture from 100 to 300 brings low_x down from 878 to 100 and high_x up from 82 to 300.
    float low_x = kShownRight, high_x = kShownLeft, low_y = kShownBottom, high_y = 0.0f;
    for (const auto& v : drawn[0].vertices) {
      low_x = std::min(low_x, v.x);
      high_x = std::max(high_x, v.x);
      low_y = std::min(low_y, v.y);
      high_y = std::max(high_y, v.y);
    }
    EXPECT_GE(low_x, kShownLeft);
    EXPECT_LE(high_x, kShownRight);
    EXPECT_GE(low_y, 0.0f);
    // Half of 448 is 224, the lowest point the picture may reach.
    EXPECT_LE(high_y, kShownBottom * 0.5f) << "the picture keeps to the upper half, clear of the side's help line "
                                              "and rows below it";
    left_of_side[side] = low_x;
  }
  // Compares the two left edges. They must lie at least as far apart as the two x constants, so a
  // draw that ignored the side would give 0 and fail.
  EXPECT_GE(left_of_side[1] - left_of_side[0], options::kPadModelX1 - options::kPadModelX0) << "the two stand apart";
}

}  // namespace
