// The sound service's seam: the recording double notes the game's calls in the
// step watcher's log among the steps, lets a stand-in answer a query in the
// function's place, leaves the calls a running step makes unnoted, and gives
// the default service back when it goes; a second double at once is fatal.
#include "game/sound/sound_service.h"

#include <gtest/gtest.h>

#include "game/core/steps/step_watch.h"
#include "game/sound/stream_channels.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

namespace qvr1::testing {
namespace {

void SceneEnds() { SoundCalls().StreamStop(kEveryChannel); }
void FrameEnds() {}

TEST(SoundServiceTest, DoubleNotesCallsAmongTheStepsAndGivesTheServiceBack) {
  StepRecorder recorder;
  const StepWatchScope watch(recorder);
  {
    SoundCallsNoted sound(recorder);
    recorder.stand_ins["StreamIsPlaying"] = Gives(int32_t{0});
    recorder.stand_ins["SoundCommandKillBank"] = kSkip;
    recorder.stand_ins["StreamSetVolume"] = kSkip;
    EXPECT_EQ(SoundCalls().StreamIsPlaying(kEveryChannel), 0);
    QVR1_STEP(SceneEnds);
    SoundCalls().SoundCommandKillBank(kEveryBank);
    SoundCalls().StreamSetVolume(3, 0.25f);
    QVR1_STEP(FrameEnds);
    EXPECT_EQ(recorder.Names(),
              (Steps{"StreamIsPlaying", "SceneEnds", "SoundCommandKillBank", "StreamSetVolume", "FrameEnds"}));
    EXPECT_EQ(recorder.ArgumentsOf("StreamSetVolume"), (std::vector<StepValue>{int32_t{3}, 0.25f}));
    EXPECT_DEATH(SoundCallsNoted{recorder}, "a sound service is already swapped in");
  }
  // The function itself answers: every one of no channels plays.
  EXPECT_EQ(SoundCalls().StreamIsPlaying(kEveryChannel), 1);
  EXPECT_EQ(recorder.heard.size(), 5u);
}

}  // namespace
}  // namespace qvr1::testing
