// The engine's sound as the desktop output receives it, measured with sox:
// volume, pan through output matrices, frequency ratio, a reverb send's tail,
// two engines mixed into one output, and the music volume.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/reverb/i3dl2_conversion.h"
#include "sdk/audio/reverb/reverb_effect.h"
#include "sdk/audio/xa2_engine.h"
#include "sdk/audio/xa2_voice_records.h"
#include "tests/sdk/audio/audio_fixture.h"

namespace {

using namespace sdk::audio;
using qvr1::testing::Sine;

// The levels are RMS: a peak of 0.5 is -6.02 dB, and a sine's RMS lies 3.01 dB below its peak.
constexpr double kSineDb = -9.03;  // a sine at amplitude 0.5
// An upper limit for channels that should carry nothing, where sox may report minus infinity.
constexpr double kSilentDb = -120.0;
// In frames at the output's rate. A mono 16-bit wave of one second therefore has kSecond * 2
// bytes.
constexpr uint32_t kSecond = 48000;

class MixRender : public qvr1::testing::AudioTest {
 public:
  // A looping 440 Hz sine at amplitude 0.5 on a new mono source voice of a new engine.
  uint32_t LoopingSine(uint32_t engine, double frequency = 440.0, uint32_t flags = 0) {
    const uint32_t voice = SourceVoice(engine, PcmFormat(1, 48000), 0, flags);
    // One second holds a whole number of cycles for any whole frequency, so the loop joins without
    // a click that would disturb the measurements.
    const std::vector<int16_t> wave = Sine(frequency, 0.5, kSecond);
    EXPECT_EQ(Submit(voice, GuestWave(wave), kSecond * 2, 0, 0, kLoopInfinite), kXa2Ok);
    return voice;
  }

  // One float for each destination channel when the source is mono, as here: {1, 0} plays on the
  // left only.
  uint32_t Matrix(const std::vector<float>& levels) {
    const uint32_t matrix = GuestBlock(static_cast<uint32_t>(levels.size() * 4));
    for (size_t i = 0; i < levels.size(); ++i) rex::Store<float>(matrix + 4 * static_cast<uint32_t>(i), levels[i]);
    return matrix;
  }
};

// Each case changes one setting of a fresh voice before it starts, then compares level and pitch
// with the untouched sine. A wanted level of minus infinity marks a silent channel, and a
// frequency of 0 a case with no pitch to measure.
TEST_F(MixRender, SineThroughASourceVoiceFollowsVolumePanAndRatio) {
  struct Case {
    const char* name;
    std::function<void(MixRender&, uint32_t engine, uint32_t voice)> set;
    double left_db, right_db, frequency;
  };
  const Case cases[] = {
      {"as made", [](MixRender&, uint32_t, uint32_t) {}, kSineDb, kSineDb, 440},
      {"volume 0", [](MixRender& t, uint32_t, uint32_t v) { t.Call(v, kVoiceSetVolume, 0.0f, 0u); }, -INFINITY,
       -INFINITY, 0},
      {"volume 0.5", [](MixRender& t, uint32_t, uint32_t v) { t.Call(v, kVoiceSetVolume, 0.5f, 0u); }, kSineDb - 6.02,
       kSineDb - 6.02, 440},
      {"full left",
       [](MixRender& t, uint32_t e, uint32_t v) {
         t.Call(v, kVoiceSetOutputMatrix, t.Mastering(e), 1u, 2u, t.Matrix({1, 0}), 0u);
       },
       kSineDb, -INFINITY, 440},
      {"full right of six channels",
       [](MixRender& t, uint32_t e, uint32_t v) {
         // The mastering voice has two channels, yet the matrix is given for six. The voice must
         // accept it and fold it to stereo.
         t.Call(v, kVoiceSetOutputMatrix, t.Mastering(e), 1u, 6u, t.Matrix({0, 1, 0, 0, 0, 0}), 0u);
       },
       -INFINITY, kSineDb, 440},
      {"centre of six channels",
       [](MixRender& t, uint32_t e, uint32_t v) {
         // The centre goes to both sides at 1/sqrt(2) of its amplitude, which is 3.01 dB down on
         // each.
         t.Call(v, kVoiceSetOutputMatrix, t.Mastering(e), 1u, 6u, t.Matrix({0, 0, 1, 0, 0, 0}), 0u);
       },
       kSineDb - 3.01, kSineDb - 3.01, 440},
      {"ratio 2", [](MixRender& t, uint32_t, uint32_t v) { t.Call(v, kSourceSetFrequencyRatio, 2.0f, 0u); }, kSineDb,
       kSineDb, 880},
      {"ratio 4 kept to the maximum 2",
       [](MixRender& t, uint32_t, uint32_t v) { t.Call(v, kSourceSetFrequencyRatio, 4.0f, 0u); }, kSineDb, kSineDb,
       880},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t engine = NewEngine();
    const uint32_t voice = LoopingSine(engine);
    c.set(*this, engine, voice);
    ASSERT_EQ(Call(voice, kSourceStart, 0u, 0u), kXa2Ok);
    // Follows the start, so the half second measured holds no silence from before it.
    Flush();
    const std::vector<float> take = Take(kSecond / 2);
    const auto levels = Levels(take);
    for (auto [measured, wanted] : {std::pair{levels.left, c.left_db}, {levels.right, c.right_db}}) {
      // A difference from minus infinity is infinite or not a number, so EXPECT_NEAR cannot check
      // it.
      if (std::isinf(wanted)) {
        EXPECT_LT(measured, kSilentDb);
      } else {
        EXPECT_NEAR(measured, wanted, 0.3);
      }
    }
    if (c.frequency != 0) {
      // Measures the right channel when the left is silent. The 2 percent allows 8.8 Hz at 440, as
      // sox gives only a rough frequency.
      EXPECT_NEAR(RoughFrequency(take, std::isinf(c.left_db) ? 1 : 0), c.frequency, c.frequency * 0.02);
    }
    // Released in each round, as a voice still looping would be mixed into the next case.
    ReleaseEngine(engine);
  }
}

TEST_F(MixRender, WavesOfOtherRatesAndSampleSizesPlayAtTheirPitch) {
  struct Case {
    uint32_t bits, rate, channels;
  };
  // The pitch shows whether the rate is converted: a 22050 Hz wave played frame for frame at 48000
  // Hz would sound at about 958 Hz, not 440.
  for (const Case& c : {Case{8, 22050, 1}, Case{16, 44100, 2}, Case{16, 32000, 1}}) {
    SCOPED_TRACE(testing::Message() << c.bits << " bits at " << c.rate << " Hz, " << c.channels << " channels");
    const uint32_t engine = NewEngine();
    const uint32_t voice = SourceVoice(engine, PcmFormat(c.channels, c.rate, c.bits));
    const std::vector<int16_t> sine = Sine(440, 0.5, c.rate, c.rate, c.channels);
    uint32_t wave = 0;
    if (c.bits == 8) {
      wave = GuestBlock(static_cast<uint32_t>(sine.size()));
      // 8-bit PCM is unsigned with silence at 128, so the top byte is shifted up: a peak of 16384
      // becomes 64 + 128 = 192, and -16384 becomes 64.
      for (size_t i = 0; i < sine.size(); ++i)
        rex::Store<uint8_t>(wave + static_cast<uint32_t>(i), static_cast<uint8_t>((sine[i] >> 8) + 128));
    } else {
      wave = GuestWave(sine);
    }
    // The sample count covers all channels: one second of 44100 Hz stereo is 88200 samples, or
    // 176400 bytes at 16 bits.
    const uint32_t bytes = static_cast<uint32_t>(sine.size() * c.bits / 8);
    ASSERT_EQ(Submit(voice, wave, bytes, 0, 0, kLoopInfinite), kXa2Ok);
    ASSERT_EQ(Call(voice, kSourceStart, 0u, 0u), kXa2Ok);
    Flush();
    const std::vector<float> take = Take(kSecond / 2);
    EXPECT_NEAR(Levels(take).left, kSineDb, 0.3);
    EXPECT_NEAR(RoughFrequency(take, 0), 440, 9);
    ReleaseEngine(engine);
  }
}

TEST_F(MixRender, ASixChannelMasteringVoiceFoldsOntoTheStereoOutput) {
  const uint32_t engine = NewEngine(6);
  const uint32_t voice = LoopingSine(engine);
  Call(voice, kVoiceSetOutputMatrix, Mastering(engine), 1u, 6u, Matrix({0, 0, 0, 0, 1, 0}), 0u);  // side left
  ASSERT_EQ(Call(voice, kSourceStart, 0u, 0u), kXa2Ok);
  Flush();
  const auto levels = Levels(Take(kSecond / 2));
  // The side channel reaches only its own side of the stereo pair, 3.01 dB down.
  EXPECT_NEAR(levels.left, kSineDb - 3.01, 0.3);
  EXPECT_LT(levels.right, kSilentDb);
}

TEST_F(MixRender, AReverbSendLeavesATailAfterTheSourceEnds) {
  // The second round is the control: without the send, the same burst must leave nothing, which
  // shows that the tail comes from the reverb and not from late frames of the source.
  for (const bool send_to_reverb : {true, false}) {
    SCOPED_TRACE(send_to_reverb ? "with the reverb send" : "dry only");
    const uint32_t engine = NewEngine();
    const uint32_t effect_word = GuestBlock(4);
    ASSERT_EQ(Xa2CreateReverb(effect_word, 0), kXa2Ok);
    const uint32_t effect = rex::Load<uint32_t>(effect_word);
    const uint32_t descriptor = GuestBlock(sizeof(Xa2EffectDescriptor));
    *rex::GuestPtr<Xa2EffectDescriptor>(descriptor) = {effect, 1, 1};
    const uint32_t chain = GuestBlock(sizeof(Xa2EffectChain));
    *rex::GuestPtr<Xa2EffectChain>(chain) = {1, descriptor};
    const uint32_t submix_word = GuestBlock(4);
    // A mono submix at the output's rate, with the reverb as its only effect, enabled from the
    // start by the 1 in the descriptor.
    ASSERT_EQ(
        rex::GuestVirtualCall<uint32_t>(engine, kEngineCreateSubmixVoice, submix_word, 1u, 48000u, 0u, 0u, 0u, chain),
        kXa2Ok);
    const uint32_t submix = rex::Load<uint32_t>(submix_word);
    const uint32_t i3dl2 = GuestBlock(sizeof(Xa2ReverbI3dl2Parameters));
    *rex::GuestPtr<Xa2ReverbI3dl2Parameters>(i3dl2) = {100,   -1000, -100,  0,   1.5f, 0.8f, -300,
                                                       0.01f, 0,     0.02f, 100, 100,  5000};
    const uint32_t native = GuestBlock(sizeof(Xa2ReverbParameters));
    // The effect takes native parameters, so the I3DL2 set is converted first and only the result
    // is passed on.
    Xa2ReverbConvertI3dl2ToNative(i3dl2, native);
    ASSERT_EQ(Call(submix, kVoiceSetEffectParameters, 0u, native, uint32_t{sizeof(Xa2ReverbParameters)}, 0u), kXa2Ok);
    rex::GuestVirtualCall<uint32_t>(effect, kEffectRelease);  // the chain keeps its own reference

    // The dry path is always there. The submix is a second destination beside it, so both get the
    // whole burst.
    std::vector<std::pair<uint32_t, uint32_t>> sends = {{Mastering(engine), kSendUseFilter}};
    if (send_to_reverb) sends.push_back({submix, kSendUseFilter});
    const uint32_t voice = SourceVoice(engine, PcmFormat(1, 48000), SendList(sends));
    // A quarter second is 110 whole cycles, so the burst ends at a zero crossing. Its 12000 frames
    // make the kSecond / 2 bytes submitted below.
    const std::vector<int16_t> burst = Sine(440, 0.5, kSecond / 4);
    ASSERT_EQ(Submit(voice, GuestWave(burst), kSecond / 2, 0, kEndOfStream), kXa2Ok);
    ASSERT_EQ(Call(voice, kSourceStart, 0u, 0u), kXa2Ok);
    const uint32_t state = GuestBlock(sizeof(Xa2VoiceState));
    ASSERT_TRUE(output().TakeUntil([&](const std::vector<float>&) {
      Call(voice, kSourceGetState, state, kVoiceNoSamplesPlayed);
      return rex::GuestPtr<Xa2VoiceState>(state)->buffers_queued == 0;
    }));
    // An empty queue only means that the voice has used up the burst. Its last blocks may still
    // wait in the output, and they must go before the tail is measured.
    Flush();
    const auto tail = Levels(Take(kSecond / 4));
    if (send_to_reverb) {
      EXPECT_GT(tail.left, -60.0);
      EXPECT_GT(tail.right, -60.0);
    } else {
      EXPECT_LT(tail.left, kSilentDb);
    }
    ReleaseEngine(engine);
  }
}

// The filter sits on the send to the mastering voice, so the send is made with kSendUseFilter and
// the filter is then set for that same destination.
TEST_F(MixRender, OutputFiltersOnASendShapeItsSound) {
  struct Case {
    const char* name;
    uint32_t type;
    float frequency;
    double frequency_hz;
    double at_most_db, at_least_db;
  };
  // The frequency is a coefficient, not Hz: by 2 * sin(pi * f / rate), 0.05 at 48000 Hz is about
  // 382 Hz. Where a case expects a cut, the lower limit of -200 still fails on minus infinity, so
  // the filter has to weaken the sound and not mute it.
  const Case cases[] = {
      {"open low-pass passes 5 kHz", kLowPassFilter, 1.0f, 5000, kSineDb + 0.3, kSineDb - 0.3},
      {"low-pass at 380 Hz cuts 5 kHz", kLowPassFilter, 0.05f, 5000, kSineDb - 20, -200},
      {"high-pass at 380 Hz passes 5 kHz", kHighPassFilter, 0.05f, 5000, kSineDb + 0.5, kSineDb - 0.5},
      {"high-pass at 380 Hz cuts 50 Hz", kHighPassFilter, 0.05f, 50, kSineDb - 15, -200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t engine = NewEngine();
    const uint32_t voice = SourceVoice(engine, PcmFormat(1, 48000), SendList({{Mastering(engine), kSendUseFilter}}));
    ASSERT_EQ(Submit(voice, GuestWave(Sine(c.frequency_hz, 0.5, kSecond)), kSecond * 2, 0, 0, kLoopInfinite), kXa2Ok);
    const uint32_t filter = GuestBlock(sizeof(Xa2FilterParameters));
    *rex::GuestPtr<Xa2FilterParameters>(filter) = {c.type, c.frequency, 1.0f};
    ASSERT_EQ(Call(voice, kVoiceSetOutputFilterParameters, Mastering(engine), filter, 0u), kXa2Ok);
    ASSERT_EQ(Call(voice, kSourceStart, 0u, 0u), kXa2Ok);
    Flush();
    const double level = Levels(Take(kSecond / 2)).left;
    EXPECT_LE(level, c.at_most_db);
    EXPECT_GE(level, c.at_least_db);
    ReleaseEngine(engine);
  }
}

TEST_F(MixRender, StopWithTailsLetsTheVoicesEffectsRingOut) {
  // The source loops forever, so only the stop can end it. What is heard after that comes from the
  // voice's own reverb, and only kPlayTails may let it through.
  for (const uint32_t flags : {0u, kPlayTails}) {
    SCOPED_TRACE(flags == 0 ? "stop" : "stop with tails");
    const uint32_t engine = NewEngine();
    const uint32_t effect_word = GuestBlock(4);
    ASSERT_EQ(Xa2CreateReverb(effect_word, 0), kXa2Ok);
    const uint32_t effect = rex::Load<uint32_t>(effect_word);
    const uint32_t descriptor = GuestBlock(sizeof(Xa2EffectDescriptor)), chain = GuestBlock(sizeof(Xa2EffectChain));
    *rex::GuestPtr<Xa2EffectDescriptor>(descriptor) = {effect, 1, 1};
    *rex::GuestPtr<Xa2EffectChain>(chain) = {1, descriptor};
    const uint32_t out = GuestBlock(4);
    // Calls the engine directly because SourceVoice passes no effect chain.
    ASSERT_EQ(rex::GuestVirtualCall<uint32_t>(engine, kEngineCreateSourceVoice, out, PcmFormat(1, 48000), 0u, 2.0f, 0u,
                                              0u, chain),
              kXa2Ok);
    rex::GuestVirtualCall<uint32_t>(effect, kEffectRelease);  // the chain keeps its own reference
    const uint32_t voice = rex::Load<uint32_t>(out);
    ASSERT_EQ(Submit(voice, GuestWave(Sine(440, 0.5, kSecond)), kSecond * 2, 0, 0, kLoopInfinite), kXa2Ok);
    ASSERT_EQ(Call(voice, kSourceStart, 0u, 0u), kXa2Ok);
    Flush();
    ASSERT_EQ(Call(voice, kSourceStop, flags, 0u), kXa2Ok);
    // Drops the blocks made before the stop, which still hold the sine and would pass for a tail.
    Flush();
    const double level = Levels(Take(kSecond / 10)).left;
    if (flags == kPlayTails) {
      EXPECT_GT(level, -60.0);
    } else {
      EXPECT_LT(level, kSilentDb);
    }
    ReleaseEngine(engine);
  }
}

// Each engine is panned to its own side with its own pitch, so either one can be measured alone in
// the shared output.
TEST_F(MixRender, TwoEnginesMixIntoOneOutputBlockForBlock) {
  const uint32_t first = NewEngine(), second = NewEngine();
  const uint32_t low = LoopingSine(first, 440), high = LoopingSine(second, 1000);
  Call(low, kVoiceSetOutputMatrix, Mastering(first), 1u, 2u, Matrix({1, 0}), 0u);
  Call(high, kVoiceSetOutputMatrix, Mastering(second), 1u, 2u, Matrix({0, 1}), 0u);
  ASSERT_EQ(Call(low, kSourceStart, 0u, 0u), kXa2Ok);
  ASSERT_EQ(Call(high, kSourceStart, 0u, 0u), kXa2Ok);
  Flush();
  const std::vector<float> take = Take(kSecond);
  const auto levels = Levels(take);
  EXPECT_NEAR(levels.left, kSineDb, 0.3);
  EXPECT_NEAR(levels.right, kSineDb, 0.3);
  EXPECT_NEAR(RoughFrequency(take, 0), 440, 9);
  EXPECT_NEAR(RoughFrequency(take, 1), 1000, 20);
  // Every block carries both engines: neither leaves a gap the other fills.
  for (size_t block = 0; block < take.size() / 960; ++block) {
    // The 960 values are 480 stereo frames, or 10 ms. That is over four cycles even at 440 Hz, so
    // each block should come near the 0.5 peak, and 0.4 leaves some margin. The levels above are
    // averages and could hide a single missing block.
    float left = 0, right = 0;
    for (size_t i = block * 960; i < (block + 1) * 960; i += 2) {
      left = std::max(left, std::fabs(take[i]));
      right = std::max(right, std::fabs(take[i + 1]));
    }
    ASSERT_GT(left, 0.4f) << "block " << block;
    ASSERT_GT(right, 0.4f) << "block " << block;
  }
}

TEST_F(MixRender, MusicVoicesFollowTheHostsMusicVolume) {
  const uint32_t engine = NewEngine();
  // Only this voice has the music flag. The other plays the same sine on the right, to show that
  // the setting leaves ordinary voices alone.
  const uint32_t music = LoopingSine(engine, 440, kVoiceMusic);
  Call(music, kVoiceSetOutputMatrix, Mastering(engine), 1u, 2u, Matrix({1, 0}), 0u);
  const uint32_t effects = LoopingSine(engine, 440);
  Call(effects, kVoiceSetOutputMatrix, Mastering(engine), 1u, 2u, Matrix({0, 1}), 0u);
  Xa2SetMusicVolume(0.0f);
  Call(music, kSourceStart, 0u, 0u);
  Call(effects, kSourceStart, 0u, 0u);
  Flush();
  const auto levels = Levels(Take(kSecond / 4));
  // The volume is set without naming an engine, so it goes back to 1 as soon as the recording is
  // taken, before any check, and later tests do not start with silent music.
  Xa2SetMusicVolume(1.0f);
  EXPECT_LT(levels.left, kSilentDb);
  EXPECT_NEAR(levels.right, kSineDb, 0.3);
}

}  // namespace
