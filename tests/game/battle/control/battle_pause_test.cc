// The fight's pause: which slot pauses and with which menu request, over the
// real pad records and port map, the system flag and a pause request; then
// the menu's choices while paused. The menu and the battle events are heard
// through their steps; the streams' pause marks, the paused streams of real
// stream channels and the script context's state are read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "game/battle/control/battle_pause.h"
#include "game/battle/state/battle_sound.h"
#include "game/battle/state/battle_work.h"
#include "game/platform/system/system_object.h"
#include "game/script/engine/script_records.h"
#include "game/services/input/pads.h"
#include "game/sound/stream_channels.h"
#include "rex/memory/guest_access.h"
#include "tests/game/battle/after_battle_report.h"
#include "tests/game/services/loader_rig.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/sound/stream_channels_rig.h"

namespace {

using qvr1::testing::Gives;
using qvr1::testing::kSkip;
using qvr1::testing::StreamChannelsRig;

constexpr int16_t kCpu = kFighterComputerPad;

// Each test runs through Reset, Seat and then BattlePauseStep on the one global battle work. Reset
// is kept apart from SetUp so that a table test can call it again for every row, giving no row the
// owner, marks or paused streams of the one before.
class BattlePauseTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    // The loader has to run before Reset, which builds the stream rig on it; TearDown undoes the
    // two in the reverse order.
    loader_.Start(8, 8, StreamChannelsRig::kEntries);
    noted_.emplace();
    Reset();
  }
  // A running fight of two computer fighters, pads connected, nothing heard yet.
  void Reset() {
    // Zeroing the block also gives the defaults the tests lean on: no pause owner, no pause
    // request, battle kind 0 and all stream marks clear.
    std::memset(rex::GuestPtr<uint8_t>(gBattleWorkBlock.address()), 0, sizeof(BattleWork));
    *gBattleWork = gBattleWorkBlock.address();
    streams_.reset();
    streams_.emplace(loader_);
    // Channel c plays entry c, so every channel has a stream whose pause can be read back.
    for (int32_t c = 0; c < *gStreamChannelCount; ++c) StreamPlay(c, static_cast<uint32_t>(c), 0);
    gSystem->flag = 0;
    // Players 0 and 1 hold each other's pads, so a slot's pad is found through the map.
    const int32_t map[kPadCount] = {1, 0, 2, 3};
    // With the swap, slot 0 is served by record 1 and slot 1 by record 0, so a pause step that
    // indexed the records by slot would look at the wrong pad. PadOfSlot goes through the same
    // map.
    for (uint32_t p = 0; p < kPadCount; ++p) {
      gPadBlock->player_map[p] = map[p];
      gPadBlock->records[p] = PadRecord{};
      gPadBlock->records[p].status = kPadStatusAnswered;
    }
    Work().script_active = 1;
    Work().script_context = 1;
    (*gScriptContexts)[1].state = kScriptStateRunning;
    recorder_.heard.clear();
    recorder_.stand_ins.clear();
    recorder_.otherwise = kSkip;
    // Guards: the battle's stream calls run on the test's channels.
    recorder_.stand_ins.IfAsked({"StreamPlay", "StreamStop", "StreamPause", "StreamRefreshStatus", "StreamSetVolume"},
                                qvr1::testing::kLetRun);
  }
  void TearDown() override {
    *gBattleWork = 0;
    streams_.reset();
    loader_.Stop();
    GuestTest::TearDown();
  }
  static BattleWork& Work() { return *gBattleWorkBlock; }
  static PadRecord& PadOfSlot(int32_t slot) { return gPadBlock->records[PadGetPort(static_cast<uint32_t>(slot))]; }
  static void Seat(int16_t slot0, int16_t slot1) {
    Work().fighters[0].command.pad_slot = slot0;
    Work().fighters[1].command.pad_slot = slot1;
  }
  // The pause's own steps heard, in order.
  std::vector<std::string> Steps() const {
    // Stream calls and the like are heard too; filtering them out lets the tests compare the exact
    // order of these two alone.
    static const std::vector<std::string> kWatched = {"BattleRaiseEvent", "PortReset"};
    std::vector<std::string> steps;
    for (const std::string& name : recorder_.Names()) {
      if (std::find(kWatched.begin(), kWatched.end(), name) != kWatched.end()) steps.push_back(name);
    }
    return steps;
  }
  static std::vector<int> Marks() {
    const uint8_t* marks = Work().stream_pause_marks;
    return {marks[0], marks[1], marks[2], marks[3]};
  }

  qvr1::testing::LoaderRig loader_;
  std::optional<StreamChannelsRig> streams_;  // every channel plays
  qvr1::testing::StepRecorder recorder_;
  // The watch and the sound doubles refer to recorder_, so they stay declared below it: members
  // are destroyed in reverse order, and the recorder must outlive them.
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

struct StartCase {
  const char* name;
  int16_t seats[2];   // the fighters' pad slots
  bool start[2];      // Start pressed on the slot's pad
  bool unplugged[2];  // the slot's pad has no controller
  uint8_t system_flag;
  int8_t pause_request;
  // For a slot's pause this is the slot plus one, so slot 1 gives 2. A pause request is taken over
  // as it stands, sign included: -5 gives -5.
  int32_t owner;    // pauseOwner after the frame, 0 = no pause
  // The first number is the slot, or 2 when the system flag finds no single human to name; the
  // second is the fighter on that slot, or -1 for none.
  int16_t menu[2];  // who, fighter of the menu request (when the menu opens)
};

// Seats are listed by fighter but buttons and plugs by slot. With seats {1, 0} and Start on slot
// 0, the presser is fighter 1, hence owner 1 and menu {0, 1}. The row with request -5 also presses
// Start, showing that the request goes first: the owner is -5, not 1.
const StartCase kStartCases[] = {
    {"start on a slot without a fighter while a human plays", {0, kCpu}, {false, true}, {}, 0, 0, 0, {}},
    {"start with two computer fighters", {kCpu, kCpu}, {false, true}, {}, 0, 0, 2, {1, -1}},
    {"both slots press start", {0, 1}, {true, true}, {}, 0, 0, 1, {0, 0}},
    {"start on the second fighter's slot", {1, 0}, {true, false}, {}, 0, 0, 1, {0, 1}},
    {"a human fighter's pad unplugged", {0, 1}, {}, {false, true}, 0, 0, 2, {1, 1}},
    {"an unplugged pad that controls no fighter", {0, kCpu}, {}, {false, true}, 0, 0, 0, {}},
    {"system flag, fighter 0 on slot 1 alone", {1, kCpu}, {}, {}, 1, 0, 2, {1, 0}},
    {"system flag, fighter 1 on slot 0 alone", {kCpu, 0}, {}, {}, 1, 0, 1, {0, 1}},
    {"system flag, two human fighters", {0, 1}, {}, {}, 1, 0, 1, {2, -1}},
    {"system flag, two computer fighters", {kCpu, kCpu}, {}, {}, 1, 0, 1, {2, -1}},
    {"a pause request opens no menu", {0, 1}, {true, false}, {}, 0, -5, -5, {}},
    {"nothing asks for a pause", {0, 1}, {}, {}, 0, 0, 0, {}},
};

TEST_F(BattlePauseTest, RunningFightPausesForTheRightSlot) {
  for (const StartCase& c : kStartCases) {
    SCOPED_TRACE(c.name);
    Reset();
    Seat(c.seats[0], c.seats[1]);
    for (int32_t slot = 0; slot < 2; ++slot) {
      PadOfSlot(slot).pressed = c.start[slot] ? PadBtnStart : 0;
      PadOfSlot(slot).status = c.unplugged[slot] ? 0u : kPadStatusAnswered;
    }
    gSystem->flag = c.system_flag;
    Work().pause_request = c.pause_request;
    // Reset leaves the mode at 0, the very value the menu request writes, so only another number
    // shows whether it was written.
    Work().menu_request.mode = 7;  // a stale mode the pause menu's request replaces

    const BattlePauseOutcome outcome = BattlePauseStep(Work());
    const bool paused = c.owner != 0;
    EXPECT_EQ(outcome, paused ? BattlePauseOutcome::kPaused : BattlePauseOutcome::kRunning);
    EXPECT_EQ(Work().pause_owner, c.owner);
    // Pausing uses the request up; otherwise it would still be there in the next frame.
    EXPECT_EQ(Work().pause_request, paused ? 0 : c.pause_request);
    EXPECT_EQ((*gScriptContexts)[1].state, paused ? kScriptStatePaused : kScriptStateRunning);
    EXPECT_EQ(Marks(), paused ? (std::vector<int>{0, 1, 1, 1}) : (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(streams_->Pauses(), Marks()) << "the marked streams are paused, the music plays on";
    // A pause by request still resets the ports but raises no menu event.
    const bool menu = paused && c.pause_request == 0;
    EXPECT_EQ(Steps(), menu     ? (std::vector<std::string>{"BattleRaiseEvent", "PortReset"})
                       : paused ? (std::vector<std::string>{"PortReset"})
                                : (std::vector<std::string>{}));
    if (menu) {
      const auto event = recorder_.ArgumentsOf("BattleRaiseEvent");
      EXPECT_EQ(std::get<int32_t>(event[0]), kBattleEventMenu);
      // The event carries the address of the request inside the battle work, so the fields checked
      // below are the ones its receiver would read.
      EXPECT_EQ(std::get<uint32_t>(event[1]), rex::GuestAddressOf(&Work().menu_request));
      EXPECT_EQ(Work().menu_request.who, c.menu[0]);
      EXPECT_EQ(Work().menu_request.fighter, c.menu[1]);
      EXPECT_EQ(Work().menu_request.mode, 0);
    } else {
      EXPECT_EQ(Work().menu_request.mode, 7);
    }
  }
}

// Start and the system flag are both set, and either would pause a fight of kind 0 with these
// seats. Nothing at all may be heard, which is stricter than Steps() being empty.
TEST_F(BattlePauseTest, BattleKindFiveHasNoPause) {
  Seat(0, 1);
  Work().params.battle_kind = 5;
  PadOfSlot(0).pressed = PadBtnStart;
  gSystem->flag = 1;
  EXPECT_EQ(BattlePauseStep(Work()), BattlePauseOutcome::kRunning);
  EXPECT_EQ(Work().pause_owner, 0);
  EXPECT_TRUE(recorder_.heard.empty());
}

struct ChoiceCase {
  // Only the low 16 bits count: 0x10000 becomes 0 and resumes like 0. Values outside 0 to 3, here
  // -1 and 4, keep the fight paused.
  int32_t choice;  // what the menu answers, read as a signed 16-bit word
  BattlePauseOutcome outcome;
  int32_t owner;
  int32_t script_state;
  std::vector<int> marks;
  std::vector<int32_t> after_battle;  // the report posted to the flow, if any
  // Choices 1 and 3 both exit, but only 1 sets this; their reports differ as well, 2 against -1.
  uint8_t quit_from_pause;
};

TEST_F(BattlePauseTest, PausedFightFollowsTheMenuChoice) {
  const std::vector<int> paused_marks = {0, 1, 1, 1};
  const ChoiceCase cases[] = {
      {0, BattlePauseOutcome::kRunning, 0, kScriptStateRunning, {0, 0, 0, 0}, {}, 0},
      {0x10000, BattlePauseOutcome::kRunning, 0, kScriptStateRunning, {0, 0, 0, 0}, {}, 0},
      {1, BattlePauseOutcome::kExit, 1, kScriptStatePaused, paused_marks, {2}, 1},
      {2, BattlePauseOutcome::kRestart, 1, kScriptStatePaused, paused_marks, {}, 0},
      {3, BattlePauseOutcome::kExit, 1, kScriptStatePaused, paused_marks, {-1}, 0},
      {-1, BattlePauseOutcome::kPaused, 1, kScriptStatePaused, paused_marks, {}, 0},
      {4, BattlePauseOutcome::kPaused, 1, kScriptStatePaused, paused_marks, {}, 0},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.choice);
    Reset();
    Seat(0, 1);
    // Start stays pressed through the second step too, so choice 0 also shows that the resuming
    // frame does not pause again at once.
    PadOfSlot(0).pressed = PadBtnStart;
    ASSERT_EQ(BattlePauseStep(Work()), BattlePauseOutcome::kPaused);
    recorder_.heard.clear();
    qvr1::testing::ExpectAfterBattleReport();
    recorder_.stand_ins["BattleGetSubMode"] = Gives(c.choice);
    Work().pause_request = 3;  // cleared in every paused frame

    EXPECT_EQ(BattlePauseStep(Work()), c.outcome);
    EXPECT_EQ(Work().pause_owner, c.owner);
    EXPECT_EQ(Work().pause_request, 0);
    EXPECT_EQ((*gScriptContexts)[1].state, c.script_state);
    EXPECT_EQ(Marks(), c.marks);
    // Leaving or restarting does not resume the streams: the marks and the real pauses both stay.
    EXPECT_EQ(streams_->Pauses(), c.marks);
    EXPECT_EQ(qvr1::testing::AfterBattleReports(), c.after_battle);
    EXPECT_EQ(Work().quit_from_pause, c.quit_from_pause);
  }
}

TEST_F(BattlePauseTest, ScriptContextOutsideThePairIsLeftAlone) {
  Seat(0, 1);
  // The contexts are 0 and 1, so index 2 must be checked before a state is written. The fight
  // still pauses, and neither context changes.
  Work().script_context = 2;
  PadOfSlot(0).pressed = PadBtnStart;
  EXPECT_EQ(BattlePauseStep(Work()), BattlePauseOutcome::kPaused);
  EXPECT_EQ((*gScriptContexts)[0].state, 0);
  EXPECT_EQ((*gScriptContexts)[1].state, kScriptStateRunning);
}

}  // namespace
