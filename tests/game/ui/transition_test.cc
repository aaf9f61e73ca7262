// The screen transition task, run frame by frame: what it draws, when its done
// callback runs, what it does to the two master volumes and the streams, how
// and how the start functions take the type. The stream stop is heard through
// the step seam; the covered frames that show the loading indicator are read
// from the renderer in loading_indicator_test.cc.
#include "game/ui/transition/transition.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/tasks/task_manager.h"
#include "game/render/work/system_work.h"
#include "game/sound/driver/volume_curve.h"
#include "game/sound/library/core/sound_lib_params.h"
#include "game/sound/sound_commands.h"
#include "game/sound/stream_channels.h"
#include "game/ui/transition/transition_drawings.h"
#include "rex/cpu/function_table.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "sdk/crt/allocation.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace {

using Events = std::vector<std::string>;

Events& Heard() {
  static Events events;
  return events;
}
// Default stream formatting drops trailing zeros, so 1.0f reads "1" and 0.0625f reads "0.0625".
// The expected event texts rely on this.
std::string Number(float value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

void TrTestDraw(float progress) { Heard().push_back("draw " + Number(progress)); }
void TrTestCustomDraw(float progress) { Heard().push_back("custom " + Number(progress)); }
// A done callback gets no argument, so the progress comes from the shared record: "done 1" marks
// the end of a cover, "done 0" that of an uncover.
void TrTestDone() { Heard().push_back("done " + Number(gTransition->progress)); }
// A done callback that starts an uncover with a done callback of its own.
void TrTestDoneThenUncover() {
  Heard().push_back("done then uncover");
  // Runs while the task is still inside its done callback, so the new callback is stored before
  // the finished one has returned.
  TransitionStartUncover(kTransitionKeepType, rex::GuestAddressOfFunction<&TrTestDone>(), 0);
}
REX_FUNC(TrTestDraw);
REX_FUNC(TrTestCustomDraw);
REX_FUNC(TrTestDone);
REX_FUNC(TrTestDoneThenUncover);

namespace {

using qvr1::testing::StandIn;
using qvr1::testing::StepArguments;

// A step heard as an event, taken over.
StandIn Note(std::string what) {
  return [what](StepArguments arguments) -> std::optional<StepValue> {
    std::string event = what;
    for (const StepValue& value : arguments) {
      event += " " + std::visit(
                         [](auto v) -> std::string {
                           // The branches must be chosen at compile time, since std::to_string has
                           // no overload for std::monostate.
                           if constexpr (std::is_same_v<decltype(v), std::monostate>) {
                             return "-";
                           } else if constexpr (std::is_same_v<decltype(v), float>) {
                             return Number(v);
                           } else {
                             return std::to_string(v);
                           }
                         },
                         value);
    }
    Heard().push_back(event);
    return std::monostate{};
  };
}

uint32_t Done() { return rex::GuestAddressOfFunction<&TrTestDone>(); }

// Runs the real transition task without a renderer: the drawing table is redirected to a recorder,
// and each test calls the task's current update function itself, one call per frame.
class TransitionTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    Heard().clear();
    TaskSystemInit(16, 64);
    work_ = sdk::crt::malloc(sizeof(SystemWork));
    // malloc leaves the block's contents undefined, so it is zeroed before it becomes the system
    // work.
    std::memset(rex::GuestPtr(work_), 0, sizeof(SystemWork));
    *gSystemWork = work_;
    // Every type's drawing records what it is given.
    auto& slots = rex::GuestPtr<TransitionDrawTableType>(TransitionDrawTable())->slots;
    // Starts at 1 to leave the custom type's slot alone. Entries of 0 stay 0, so a type without a
    // drawing remains one.
    for (uint32_t type = 1; type < kTransitionTypeCount; ++type) {
      if (slots[type] != 0) slots[type] = rex::GuestAddressOfFunction<&TrTestDraw>();
    }
    recorder_.stand_ins.IfAsked("StreamStop") = Note("stream stop");  // a guard: the transitions that stop the music
    // The list type is spelled out because emplace cannot deduce it from empty braces.
    sound_.emplace(std::initializer_list<int32_t>{});
    ScreenTransitionInit();
  }
  void TearDown() override {
    // Reset by hand: as a member the rig would otherwise live until the fixture is destroyed,
    // which is after the base class's TearDown.
    sound_.reset();
    sdk::crt::free(gTaskList->records);
    sdk::crt::free(gTaskList->free_ring);
    sdk::crt::free(work_);
    GuestTest::TearDown();
  }
  // Runs the transition task once; what it did.
  static Events Frame() {
    // Also drops whatever a start function noted, so a test that checks the start itself must read
    // Heard() before the first Frame.
    Heard().clear();
    rex::GuestCall(gTransition->task->update, gTransition->task.address());
    return Heard();
  }
  // The task's state is its update function, so the state is compared by that function's
  // registered name. An unknown function gives an empty string, because a std::string must not be
  // built from null.
  static std::string State() {
    const char* name = rex::FunctionTable::Instance().NameOf(gTransition->task->update);
    return name != nullptr ? name : "";
  }
  // The two master levels, "sound stream": the sound library's and the stream channels'.
  std::string Levels() const { return Number(sound_->MasterLevel()) + " " + Number(*gStreamMasterVolume); }
  // The levels a master volume gives: the library's through the driver's curve and the library's level scale,
  // the streams' as it is.
  static std::string LevelsOf(float volume) {
    return Number(SoundVolumeToLevel(SoundDriverLibVolume(volume))) + " " + Number(volume);
  }
  // Sets both levels to a mark that a frame which changes neither leaves.
  static void MarkLevels() {
    SoundCommandSetVolume(kMasterLevel, kMark);
    StreamSetMasterVolume(kMark);
  }
  static constexpr int32_t kMasterLevel = 0;  // the sound command's master volume
  // Differs from the levels the tests expect after a change (0, 0.0625, 0.9375 and 1), so an
  // untouched level cannot pass for a changed one.
  static constexpr float kMark = 0.375f;
  static size_t Count(const Events& events, const std::string& event) {
    return static_cast<size_t>(std::count(events.begin(), events.end(), event));
  }

  uint32_t work_ = 0;
  std::optional<qvr1::testing::SoundDriverRig> sound_;
  // Must stay above the watch and the noted sound calls: both are constructed with it, and members
  // are built in declaration order and destroyed in reverse.
  qvr1::testing::StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
};

TEST_F(TransitionTest, ACoverReportsDoneOnceInItsLastFrameWhileTheVolumesFollowIt) {
  EXPECT_EQ(State(), "TransitionIdle");
  EXPECT_EQ(Frame(), Events{}) << "idle draws only the screen-mode overlay";
  MarkLevels();
  TransitionStartCover(3, Done(), 0);
  EXPECT_EQ(Heard(), Events{});
  EXPECT_EQ(Levels(), LevelsOf(kMark)) << "a cover starts without a sound change";
  // A full cover takes 16 frames of 1/16 each. The volume is 1 minus the progress, so the first
  // frame gives 0.0625 and 0.9375.
  EXPECT_EQ(Frame(), (Events{"draw 0.0625"}));
  EXPECT_EQ(Levels(), LevelsOf(0.9375f));
  // Frames 2 to 15; the sixteenth, which completes the cover, is checked below.
  for (int frame = 2; frame < 16; ++frame) {
    const Events events = Frame();
    EXPECT_EQ(Count(events, "done 1"), 0u) << frame;
  }
  // The order within the last frame matters too: the stream stop, then the callback, then the
  // drawing at full cover.
  EXPECT_EQ(Frame(), (Events{"stream stop -1", "done 1", "draw 1"}));
  EXPECT_EQ(Levels(), LevelsOf(0.0f));
  EXPECT_EQ(State(), "TransitionHold");
  EXPECT_EQ(gTransition->done_callback, 0u);
  MarkLevels();
  EXPECT_EQ(Frame(), Events{"draw 1"}) << "held covered: no second done";
  EXPECT_EQ(Levels(), LevelsOf(kMark)) << "held covered: no sound change";
}

TEST_F(TransitionTest, AnUncoverRaisesTheVolumesAtItsStartAndReportsDoneOnceAtZero) {
  TransitionStartCoverSound(2, 0);
  Frame();
  Heard().clear();
  TransitionStartUncover(kTransitionKeepType, Done(), 0);
  EXPECT_EQ(Heard(), Events{});
  // Unlike a cover, which lowers the levels step by step with its progress, the uncover sets them
  // to full before its first frame.
  EXPECT_EQ(Levels(), LevelsOf(1.0f)) << "the uncover's start raises both levels";
  EXPECT_EQ(Frame(), Events{"draw 0.9375"});
  Events last;
  // Each pass overwrites the events, leaving those of frame 16, where the progress reaches 0.
  for (int frame = 2; frame <= 16; ++frame) last = Frame();
  EXPECT_EQ(last, (Events{"done 0", "draw 0"}));
  EXPECT_EQ(State(), "TransitionIdle");
  EXPECT_EQ(Frame(), Events{});
}

// Each start from a given screen, then one run of the task.
TEST_F(TransitionTest, StartsFromACoveredOrClearScreenCompleteOnTheNextRun) {
  struct Case {
    const char* what;
    std::function<void()> start;
    Events next_run;
    std::optional<float> level;  // the master volume after the run, or none: left as it was
    const char* state;
    float progress;
  };
  const Case cases[] = {
      {"a cover when already covered: no stream stop",
       [] {
         // Puts the progress at 1 at once, so the cover that follows has no distance left and
         // completes on its first run.
         TransitionStartCoverSound(1, 0);
         TransitionStartCover(1, Done(), 0);
       },
       {"done 1", "draw 1"},
       0.0f,
       "TransitionHold",
       1.0f},
      {"an uncover when already clear",
       [] { TransitionStartUncover(1, Done(), 0); },
       {"done 0", "draw 0"},
       std::nullopt,
       "TransitionIdle",
       0.0f},
      {"covered at once, then held without a done callback",
       [] { TransitionStartCoverSound(1, 0); },
       {"draw 1"},
       0.0f,
       "TransitionHold",
       1.0f},
      {"uncovered at once: drawn once at 0, then idle",
       [] {
         TransitionStartCoverSound(1, 0);
         TransitionStartUncoverFull(1, 0);
       },
       {"draw 0"},
       std::nullopt,
       "TransitionIdle",
       0.0f},
      {"a reset returns to idle and clears the screen",
       [] {
         // The reset comes before any run, so the pending done callback must not be heard
         // afterwards.
         TransitionStartCover(1, Done(), 0);
         ScreenTransitionReset();
       },
       {},
       std::nullopt,
       "TransitionIdle",
       0.0f},
  };
  for (const Case& c : cases) {
    // Gives each case the same clear screen, whatever the case before it left.
    ScreenTransitionReset();
    c.start();
    // Marked after the start, so a level change made by the start itself is overwritten and the
    // check below sees what the run alone does.
    MarkLevels();
    EXPECT_EQ(Frame(), c.next_run) << c.what;
    EXPECT_EQ(Levels(), LevelsOf(c.level.value_or(kMark))) << c.what;
    EXPECT_EQ(State(), c.state) << c.what;
    EXPECT_EQ(static_cast<float>(gTransition->progress), c.progress) << c.what;
  }
  EXPECT_EQ(gTransition->type, kTransitionStartType) << "a reset gives the starting type";
}

TEST_F(TransitionTest, ACoverStartedDuringAnUncoverGoesOnFromWhereTheScreenStands) {
  TransitionStartCoverSound(1, 0);
  TransitionStartUncover(1, 0, 0);
  // Two frames bring the progress from 1 to 0.875. The cover then goes on to 0.9375 and 1;
  // starting over would have drawn 0.0625.
  Frame();
  Frame();
  TransitionStartCover(1, Done(), 0);
  EXPECT_EQ(Frame(), (Events{"draw 0.9375"}));
  EXPECT_EQ(Levels(), LevelsOf(0.0625f));
  EXPECT_EQ(Frame(), (Events{"stream stop -1", "done 1", "draw 1"}));
  EXPECT_EQ(Levels(), LevelsOf(0.0f));
}

TEST_F(TransitionTest, TypeKeptDrawnOrRefusedAndTheCustomDrawingLeavesTheSoundAlone) {
  TransitionStartCover(5, 0, 0);
  TransitionStartCover(kTransitionKeepType, 0, 0);
  EXPECT_EQ(gTransition->type, 5);
  // The type is drawn at random, so the range is checked over many draws. This does not prove that
  // each type from 1 to 8 turns up.
  for (int draw = 0; draw < 32; ++draw) {
    TransitionStartCover(kTransitionRandom, 0, 0);
    EXPECT_GE(gTransition->type, 1);
    EXPECT_LE(gTransition->type, 8);
  }
  {
    // Scoped to this block, so the capture ends with the refused start. Type 4 is set first to
    // give the refusal a known type to keep.
    qvr1::testing::LogCapture log;
    TransitionStartCover(4, 0, 0);
    TransitionStartCover(40, 0, 0);
    EXPECT_EQ(gTransition->type, 4);
    EXPECT_TRUE(log.Contains("transition type 40 has no drawing; type 4 is kept"));
  }
  // Type 0 without a drawing draws nothing; with one, it draws it; never a sound change.
  ScreenTransitionReset();
  MarkLevels();
  TransitionStartCover(kTransitionCustom, 0, 0);
  EXPECT_EQ(Frame(), Events{});
  // Covers at once with a custom drawing. The two starts after it pass 0 for the drawing, yet the
  // frames below still draw this one.
  TransitionStartCoverSound(kTransitionCustom, rex::GuestAddressOfFunction<&TrTestCustomDraw>());
  TransitionStartUncover(kTransitionCustom, 0, 0);
  TransitionStartCover(kTransitionCustom, Done(), 0);
  // Taken before the loop because Frame clears the list; a stream stop noted by one of the starts
  // would otherwise go unseen.
  Events all = Heard();
  // No frame ran between the uncover and the cover, so the progress is still 1: the first run
  // reports done, and all 17 draw at 1.
  for (int frame = 0; frame < 17; ++frame) {
    const Events events = Frame();
    all.insert(all.end(), events.begin(), events.end());
  }
  EXPECT_EQ(Count(all, "done 1"), 1u);
  EXPECT_EQ(Count(all, "custom 1"), 17u);
  for (const std::string& event : all) EXPECT_FALSE(event.starts_with("stream")) << event;
  // The mark set before the first custom start is still there, even though an uncover was started,
  // which raises the levels for other types.
  EXPECT_EQ(Levels(), LevelsOf(kMark));
}

TEST_F(TransitionTest, ACallbackSetByTheDoneCallbackIsForgottenWhenItReturns) {
  TransitionStartCoverSound(1, 0);
  TransitionStartCover(1, rex::GuestAddressOfFunction<&TrTestDoneThenUncover>(), 0);
  Events all;
  // One frame for the cover's completion and 16 for the uncover, with a few to spare, so a late
  // "done 0" would still be heard.
  for (int frame = 0; frame < 20; ++frame) {
    const Events events = Frame();
    all.insert(all.end(), events.begin(), events.end());
  }
  EXPECT_EQ(Count(all, "done then uncover"), 1u);
  // Shows that the uncover itself survived the clearing, and that the missing "done 0" is not due
  // to a transition that never ended.
  EXPECT_EQ(State(), "TransitionIdle") << "the uncover ran";
  EXPECT_EQ(Count(all, "done 0"), 0u) << "its callback was cleared";
}

}  // namespace
