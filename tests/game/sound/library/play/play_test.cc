// Plays through the library over a recording engine: the instance ids, the
// walk of an entry's chain with queued and immediate starts, the voice a
// play starts and the parameters every update gives it, the release with its
// fade-out, and the refusals.
#include "game/sound/library/play/sound_play.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/sound/library/config/categories.h"
#include "game/sound/library/core/sound_lib.h"
#include "game/sound/library/instances/instances.h"
#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/voices/voices.h"
#include "rex/cpu/guest_stack.h"
#include "tests/game/sound/support/recording_engine.h"
#include "tests/game/sound/support/sound_lib_fixture.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::BankSound;
using qvr1::testing::RecordingEngine;
using qvr1::testing::SoundBankBuilder;

// Turns decibels into the linear factor that the voices receive: -6 dB gives about 0.501.
double Db(double level) { return std::pow(10.0, level / 20.0); }

// Builds a short sine as a bank sound. The chain length matters on the entry a play begins with;
// the default of 1 means the sound stands alone.
BankSound Sound(SoundElement element = qvr1::testing::PlainElement(), int32_t chain_length = 1) {
  return {.data = qvr1::testing::SineWave(440, 0.5, 4800), .chain_length = chain_length, .element = element};
}

// Starts the library and records what it asks of the audio engine, so the tests can check voice
// calls frame by frame without any output. Time moves only when a test calls SoundLibUpdate with
// the elapsed milliseconds.
class PlayTest : public qvr1::testing::SoundLibTest {
 protected:
  void SetUp() override {
    SoundLibTest::SetUp();
    ASSERT_EQ(Start(), kSoundLibOk);
    // The recorder is built on the library's state, so it has to come after Start.
    engine_ = std::make_unique<RecordingEngine>(state());
  }
  void TearDown() override {
    // Goes before the base class's teardown, so that the recorder is gone before the library it
    // was built on.
    engine_.reset();
    SoundLibTest::TearDown();
  }

 public:  // for the cases' own functions
  int32_t Load(const SoundBankBuilder& bank) {
    int32_t slot = -1;
    EXPECT_EQ(LoadBank(bank, &slot), kSoundLibOk);
    return slot;
  }
  // Returns the id word and keeps the result code apart in `last_code_`. An id alone does not
  // prove that the sound started, so tests look at the code as well.
  uint32_t Play(int32_t slot, int32_t entry = 0, float volume = 1.0f, float pan = 0.0f, int32_t pitch = 0) {
    rex::GuestLocal<rex::be<uint32_t>> id;
    last_code_ = SoundLibPlay(slot, entry, pitch, id.address(), volume, pan);
    return *id;
  }
  // Looks up a row of the instance table, not an id. Row 0 is the one used by the first sound of a
  // fresh library.
  uint32_t InstanceState(int32_t index) { return manager().instance_table->instances[index].state; }
  // The last value of an operation on voice `voice` (from 1).
  std::vector<double> Last(const std::string& op, uint32_t voice = 1) {
    // Stays empty if no call matches, so a test that reads element 0 relies on the call having
    // been made.
    std::vector<double> values;
    for (const auto& call : engine_->Calls(op)) {
      // A voice gets one matrix for the mastering voice and another for its send. Only the first
      // kind is kept here, as the send would otherwise overwrite it. Later matches replace earlier
      // ones.
      if (call.voice == voice && (op != "matrix" || call.target == state().mastering_voice)) values = call.values;
    }
    return values;
  }
  size_t Count(const std::string& op) { return engine_->Calls(op).size(); }

  std::unique_ptr<RecordingEngine> engine_;
  uint32_t last_code_ = 0;
};

TEST_F(PlayTest, APlayedSoundDrivesItsVoiceWithTheComputedParametersEveryFrame) {
  SoundElement element = qvr1::testing::PlainElement();
  element.category = 1;  // -6 dB, pan offset 0.5, pitch offset 12 under category 0
  const int32_t slot = Load(SoundBankBuilder().Add(Sound(element)));
  const uint32_t id = Play(slot, 0, 1.0f, 44.5f);
  ASSERT_EQ(last_code_, kSoundLibOk);
  ASSERT_EQ(Count("create"), 1u);
  EXPECT_EQ(Count("start"), 1u);
  EXPECT_NEAR(Last("volume")[0], Db(-6), 1e-6);
  // Pitch offsets count 1200 to the octave, so 12 of them give 2^0.01, about 1.00696.
  EXPECT_NEAR(Last("ratio")[0], std::exp2(12.0 / 1200.0), 1e-6);
  const std::vector<double> matrix = Last("matrix");
  // Two leading values describe the matrix and the gains follow: one source channel times six
  // speakers makes 6.
  ASSERT_EQ(matrix.size(), 2u + 6u);
  EXPECT_NEAR(matrix[2 + 1], 1.0, 1e-6) << "panned to 44.5 + 0.5 degrees: the front-right speaker of output mode 1";
  EXPECT_NEAR(matrix[2 + 0], 0.0, 1e-6);

  struct Frame {
    float caller_volume, category_volume;
    double level;
  };
  // The caller's volume follows a steeper curve than Db(): 0.25 counts as -24 dB, not about -12.
  // With the category's -6 that makes -30 dB, a factor of about 0.0316. The -1000 marks a volume
  // of 0.
  for (const Frame& f : {Frame{1.0f, -6.0f, -6.0}, Frame{0.25f, -6.0f, -24.0 - 6.0}, Frame{1.0f, -12.0f, -12.0},
                         Frame{0.0f, -12.0f, -1000.0}}) {
    ASSERT_EQ(SoundLibSetInstanceVolume(id, f.caller_volume), kSoundLibOk);
    (*gSoundLibCategories)[1].volume = f.category_volume;
    // Clearing before each update makes the counts below those of a single frame, which shows that
    // the parameters are sent even when unchanged.
    engine_->ClearCalls();
    ASSERT_EQ(SoundLibUpdate(16), kSoundLibOk);
    EXPECT_NEAR(Last("volume")[0], f.level < -200 ? 0.0 : Db(f.level), 1e-6) << f.caller_volume;
    EXPECT_EQ(Count("matrix"), 2u) << "the mastering matrix and the send";
    EXPECT_EQ(Count("ratio"), 1u);
  }
  EXPECT_EQ(InstanceState(0), kSoundInstancePlaying);
  EXPECT_EQ(SoundLibInstanceExists(id), 1u) << "a silent sound still plays";
}

TEST_F(PlayTest, CategoriesRampAndFadeTheVolumeFrameByFrame) {
  const int32_t slot = Load(SoundBankBuilder().Add(Sound()));
  Play(slot);
  // Category 0 is the parent of the others, so its ramp and fade reach the sound's volume. The
  // test writes the fields directly, and the state that sets the ramp going comes last.
  SoundLibCategory& master = (*gSoundLibCategories)[0];
  master.ramp_time = 32;
  master.ramp_target = -8.0f;
  // The step is in decibels per millisecond: 16 ms x -0.25 = -4, so two updates reach the target
  // of -8. The third shows that the level stays there.
  master.ramp_step = -0.25f;
  master.state = kSoundCategoryRamping;
  for (const double level : {-4.0, -8.0, -8.0}) {
    ASSERT_EQ(SoundLibUpdate(16), kSoundLibOk);
    EXPECT_NEAR(Last("volume")[0], Db(level), 1e-6);
  }
  // The fade adds to the level the ramp left behind: -8 + 16 x -0.5 = -16 dB after the first
  // update. The second uses up the 32 ms.
  master.fade_time = 32;
  master.fade_step = -0.5f;
  ASSERT_EQ(SoundLibUpdate(16), kSoundLibOk);
  EXPECT_NEAR(Last("volume")[0], Db(-16.0), 1e-6);
  // Taken before the last update, so the check for one more call shows that the mute is really
  // sent to the voice and is not an older value.
  const size_t volumes = Count("volume");
  ASSERT_EQ(SoundLibUpdate(16), kSoundLibOk);
  EXPECT_EQ(Last("volume")[0], 0.0) << "the faded-out master mutes everything";
  EXPECT_EQ(Count("volume"), volumes + 1);
}

TEST_F(PlayTest, AReleasedSoundFadesOutAndStopsWhereItsFadeOutEnds) {
  SoundElement element = qvr1::testing::PlainElement();
  element.fade_out = 40;
  const int32_t slot = Load(SoundBankBuilder().Add(Sound(element)));
  const uint32_t id = Play(slot);
  ASSERT_EQ(SoundLibUpdate(16), kSoundLibOk);
  ASSERT_EQ(SoundLibStopRelease(id), kSoundLibOk);
  // An instance counts as ended from the moment it is released, although its voice goes on
  // sounding through the fade-out.
  EXPECT_EQ(SoundLibInstanceIsEnded(id), 1u);
  ASSERT_EQ(SoundLibUpdate(20), kSoundLibOk);
  // The fade-out is linear in amplitude, not in decibels: 20 of 40 ms leave a factor of 0.5.
  EXPECT_NEAR(Last("volume")[0], 0.5, 1e-6) << "half of the fade-out has passed";
  EXPECT_EQ(Count("destroy"), 0u);
  ASSERT_EQ(SoundLibUpdate(20), kSoundLibOk);
  EXPECT_EQ(Count("destroy"), 1u) << "stopped in the update in which the fade-out reaches 0";
  EXPECT_EQ(SoundLibInstanceIsEnded(id), 1u);
  // One more update after the voice was destroyed gives the instance back; from then on its id is
  // unknown.
  ASSERT_EQ(SoundLibUpdate(16), kSoundLibOk);
  EXPECT_EQ(SoundLibInstanceExists(id), 0u) << "freed once its voice is gone";
  EXPECT_EQ(SoundLibStopRelease(id), kSoundLibNoInstance);
}

TEST_F(PlayTest, AVoiceThatRunsOutFreesItsInstance) {
  const int32_t slot = Load(SoundBankBuilder().Add(Sound()));
  const uint32_t id = Play(slot);
  ASSERT_EQ(SoundLibUpdate(16), kSoundLibOk);
  // Makes the engine report that nothing is left to play, as when a sound reaches its end. The
  // next update has to notice this by itself, since no stop is called.
  engine_->queued = 0;
  ASSERT_EQ(SoundLibUpdate(16), kSoundLibOk);
  EXPECT_EQ(InstanceState(0), kSoundInstanceFree);
  EXPECT_EQ(SoundLibInstanceExists(id), 0u);
}

TEST_F(PlayTest, ADelayedStartWaitsForItsDelay) {
  SoundElement element = qvr1::testing::PlainElement();
  element.start_delay = 50;
  const int32_t slot = Load(SoundBankBuilder().Add(Sound(element)));
  const uint32_t id = Play(slot);
  ASSERT_EQ(last_code_, kSoundLibOk);
  EXPECT_EQ(SoundLibInstanceExists(id), 1u);
  // 16 + 17 = 33 ms leave 17 of the 50, so no voice may exist yet. The update of 17 below brings
  // the delay to exactly 0.
  for (const int32_t elapsed : {16, 17}) {
    ASSERT_EQ(SoundLibUpdate(elapsed), kSoundLibOk);
    EXPECT_EQ(Count("create"), 0u);
  }
  ASSERT_EQ(SoundLibUpdate(17), kSoundLibOk);
  EXPECT_EQ(Count("create"), 1u) << "started in the update in which the delay reaches 0";
  EXPECT_EQ(Count("start"), 1u);
}

TEST_F(PlayTest, ChainsStartByTheirSequencingMode) {
  struct Case {
    const char* what;
    int32_t mode;
    int32_t second_probability;
    int32_t second_delay;
    uint32_t code;
    size_t voices;
  };
  // In the last case the first entry waits 20 ms and the second only 10, so the chain is refused
  // as a whole and not even the first entry gets a voice. In the second case a probability of 0
  // makes the second entry fail, so the third is not tried.
  for (const Case& c :
       {Case{"mode 1 stops at the first start", 1, 100, 0, kSoundLibOk, 1},
        Case{"mode 2 stops at the first failure", 2, 0, 0, kSoundLibOk, 1},
        Case{"mode 0 plays the whole chain", 0, 100, 0, kSoundLibOk, 3},
        Case{"a later entry starts before the delay the chain requires", 1, 100, 10, kSoundLibChainTooShort, 0}}) {
    // Gives the library a frame after the previous case released its slot. The calls are cleared
    // after it, so none made in that frame are counted for this case.
    SoundLibUpdate(16);
    engine_->ClearCalls();
    std::vector<SoundElement> elements(3, qvr1::testing::PlainElement());
    for (auto& e : elements) e.sequencing = c.mode;
    // Only the case with a delayed second entry delays the first one too; the others start at
    // once, so their voices can be counted without an update.
    elements[0].start_delay = c.second_delay > 0 ? 20 : 0;
    elements[1].probability = c.second_probability;
    elements[1].start_delay = c.second_delay;
    const int32_t slot =
        Load(SoundBankBuilder().Add(Sound(elements[0], 3)).Add(Sound(elements[1])).Add(Sound(elements[2])));
    Play(slot);
    EXPECT_EQ(last_code_, c.code) << c.what;
    EXPECT_EQ(Count("create"), c.voices) << c.what;
    SoundLibSlotRelease(slot);
  }
}

TEST_F(PlayTest, InstanceIdsAndRefusals) {
  const int32_t slot = Load(SoundBankBuilder().Add(Sound()));
  const uint32_t first = Play(slot);
  EXPECT_EQ(Play(slot), first + 1) << "consecutive ids";
  // Adding 1 to the highest value wraps to 0, which is never given out as an id, so the counter
  // moves on to 1.
  manager().id_counter = 0xFFFFFFFFu;
  EXPECT_EQ(Play(slot), 1u) << "id 0 is skipped";
  EXPECT_EQ(SoundLibPlay(slot, 0, 0, 0, 1.0f, 0.0f), kSoundLibNullId);
  // The counter stood at 1 after the play above, so 2 means that the refusal came after the id was
  // taken. The negative volume below is refused earlier and leaves it at 2.
  EXPECT_EQ(manager().id_counter, 2u) << "a play without an id word still takes one";
  rex::GuestLocal<rex::be<uint32_t>> id;
  EXPECT_EQ(SoundLibPlay(slot, 0, 0, id.address(), -1.0f, 0.0f), kSoundLibNegativeVolume);
  EXPECT_EQ(manager().id_counter, 2u) << "a negative volume takes none";
  // The bank holds a single sound, so entry 1 is the first beyond its end.
  EXPECT_EQ(SoundLibPlay(slot, 1, 0, id.address(), 1.0f, 0.0f), kSoundLibBadSound);
  EXPECT_EQ(SoundLibPlay(63, 0, 0, id.address(), 1.0f, 0.0f), kSoundLibSlotEmpty);
  EXPECT_EQ(SoundLibStopCut(0), kSoundLibNoInstance);
  EXPECT_EQ(SoundLibStopCut(777), kSoundLibNoInstance);
  EXPECT_EQ(SoundLibSetInstanceVolume(first, -1.0f), kSoundLibNegativeVolume);
  rex::GuestLocal<rex::be<float>> volume;
  ASSERT_EQ(SoundLibGetInstanceVolume(first, volume.address()), kSoundLibOk);
  EXPECT_EQ(*volume, 1.0f) << "a refused volume changes nothing";
  EXPECT_EQ(SoundLibInstanceExists(5000), 0u) << "an id never given";
  // An update needs some time to have passed; 0 ms is refused.
  EXPECT_EQ(SoundLibUpdate(0), kSoundLibFailed);
  ASSERT_EQ(SoundLibStopCut(first), kSoundLibOk);
  // No update runs in between: unlike a release, a cut does not wait for a later frame to free the
  // instance.
  EXPECT_EQ(SoundLibInstanceExists(first), 0u) << "a cut frees at once";
}

TEST_F(PlayTest, AStartThatCannotBeQueuedIsAFailure) {
  SoundElement element = qvr1::testing::PlainElement();
  element.start_delay = 1000;
  const int32_t slot = Load(SoundBankBuilder().Add(Sound(element)));
  // The delay of 1000 ms and the absence of updates keep each start in the queue, so 64 plays fill
  // it and the next one finds no place.
  for (int i = 0; i < 64; ++i) {
    Play(slot);
    ASSERT_EQ(last_code_, kSoundLibOk) << i;
  }
  qvr1::testing::LogCapture log;
  const uint32_t id = Play(slot);
  EXPECT_EQ(last_code_, kSoundLibFailed);
  EXPECT_TRUE(log.ContainsPrefix("sound 0 of slot 0 cannot start: all 64 queued starts are taken"));
  // The failed start must not leave an instance behind, or its row would stay taken by a sound
  // that never plays.
  EXPECT_EQ(SoundLibInstanceExists(id), 0u);
}

TEST_F(PlayTest, AWalkThatKeepsFailingEnds) {
  SoundElement element = qvr1::testing::PlainElement();
  element.next_entry = 0;   // the chain comes back to itself
  element.probability = 0;  // and never starts
  // With a chain length this large, a link back to itself and a probability of 0, neither a start
  // nor the end of the chain would stop the walk in reasonable time. The test passes only if the
  // walk gives up on its own.
  const int32_t slot = Load(SoundBankBuilder().Add(Sound(element, 0x7FFFFFFF)));
  Play(slot);
  // Giving up is not an error: a chain in which nothing happened to start still returns the ok
  // code.
  EXPECT_EQ(last_code_, kSoundLibOk);
  EXPECT_EQ(Count("create"), 0u);
}

TEST_F(PlayTest, WithTheStartPausedFlagAStartedSoundWaitsPaused) {
  SoundElement element = qvr1::testing::PlainElement();
  element.flags = kSoundElementPausable;
  const int32_t slot = Load(SoundBankBuilder().Add(Sound(element)));
  // Set before the play, as it is the start that must see it. The element's flag makes this sound
  // one that can be paused.
  manager().instance_table->pause_all = 1;
  Play(slot);
  EXPECT_EQ(InstanceState(0), kSoundInstancePaused);
  EXPECT_EQ(Count("start"), 0u);
  // The voice exists but gets a stop in place of a start.
  EXPECT_EQ(Count("stop"), 1u) << "held without a sound";
}

TEST_F(PlayTest, ASoundSendsOnlyToAnActiveEffectBus) {
  struct Case {
    int32_t bus;
    float send;  // the bus's -3 dB
  };
  (*gSoundLibCategories)[kSoundFirstBusRecord + 3].state = kSoundCategoryInactive;
  // The voice lookup takes the guest address of the voice list, so the host reference is turned
  // back into one.
  const uint32_t voices = rex::GuestAddressOf(&state().resources.voices);
  // Only bus 1 gets a send. Bus 3 was set inactive above, and -1 and 7 show that a number without
  // a usable bus means silence on the send, not a failed play.
  for (const Case& c : {Case{1, 0.70794576f}, Case{-1, 0.0f}, Case{7, 0.0f}, Case{3, 0.0f}}) {
    SoundElement element = qvr1::testing::PlainElement();
    element.effect_bus = c.bus;
    const int32_t slot = Load(SoundBankBuilder().Add(Sound(element)));
    Play(slot);
    ASSERT_EQ(last_code_, kSoundLibOk);
    // Each case looks at voice 0, which works because the slot is released at the end of the loop
    // and the voice becomes free for the next sound.
    EXPECT_NEAR(rex::GuestPtr<SoundLibVoice>(SoundLibVoiceGet(voices, 0))->send_level, c.send, 1e-6f) << c.bus;
    SoundLibSlotRelease(slot);
  }
}

TEST_F(PlayTest, ASixChannelSourceKeepsItsLfeOnTheLfeSpeaker) {
  BankSound sound = Sound();
  sound.format = qvr1::testing::PcmFormat(6, 48000);
  sound.data.resize(12 * 100);
  const int32_t slot = Load(SoundBankBuilder().Add(sound));
  Play(slot, 0, 1.0f, 77.0f);
  const std::vector<double> matrix = Last("matrix");
  ASSERT_EQ(matrix.size(), 2u + 36u);
  EXPECT_EQ(matrix[0], 6.0) << "six source channels";
  // Gains are stored by speaker, then by source channel, behind the two leading values. Index 2 +
  // 3 is therefore speaker 0 fed by channel 3, the LFE.
  EXPECT_EQ(matrix[2 + 3], 0.0) << "the LFE channel reaches no other speaker";
  // Speaker 3 fed by channel 3. The gain is a full 1.0 although the sound is panned to 77 degrees,
  // so panning must leave this channel alone.
  EXPECT_EQ(matrix[2 + 3 * 6 + 3], 1.0) << "LFE channel to LFE speaker (destination-major)";
}

}  // namespace
