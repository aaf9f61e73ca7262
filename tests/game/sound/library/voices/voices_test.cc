// The library's voice records over an engine double that writes down every
// call: set-up for PCM, XMA2 and WMA waves with their one buffer, what is
// refused before anything is made, start, pause, stop and the poll, and the
// volume, pitch, send, filter and matrix values the engine receives.
#include "game/sound/library/voices/voices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/sound/library/banks/wave_table.h"
#include "game/sound/library/sound_lib_codes.h"
#include "game/sound/library/sound_lib_constants.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/xa2_records.h"
#include "sdk/audio/xa2_voice_records.h"
#include "tests/game/sound/support/recording_engine.h"
#include "tests/sdk/guest_text.h"
#include "tests/support/files/sound_bank_builder.h"
#include "tests/support/guest/guest_test.h"

namespace {

namespace audio = sdk::audio;
using qvr1::testing::EngineCall;
using qvr1::testing::GuestBuffer;

// Each case drives one voice record and then compares the engine double's list of calls, with
// their values, against what the library should have asked for. The engine's result and queue
// fields let a case choose how the engine answers.
class VoiceTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    engine_ = std::make_unique<qvr1::testing::RecordingEngine>();
    voice_ = engine_->voice(3);
    Format(pcm_, qvr1::testing::PcmFormat(1, 48000));
    pcm_wave_ = engine_->AddWave(data_.address(), 4096, pcm_);
  }
  void TearDown() override {
    // The engine's state lies in guest memory, so it has to go before the base class takes that
    // memory down.
    engine_.reset();
    GuestTest::TearDown();
  }

 public:  // for the cases' own functions
  // Lays out the format as it stands in a bank: the fixed record fills 18 bytes and the extra
  // bytes follow at once, without padding. The order matters, as the host record is stored first
  // and the extra bytes go over whatever lies past its 18 bytes.
  void Format(uint32_t at, const qvr1::testing::BankFormat& format) {
    *rex::GuestPtr<audio::Xa2WaveFormat>(at) = format.format;
    for (size_t i = 0; i < format.extra.size(); ++i) rex::Store<uint8_t>(at + 18 + i, format.extra[i]);
  }
  SoundLibVoice& Voice(uint32_t record) { return *rex::GuestPtr<SoundLibVoice>(record); }
  // Shortens each call to its name and voice number, as in "stop 1". A create is listed with 0,
  // because the voice has no number until it exists; numbers then count up from 1.
  std::vector<std::string> Ops() {
    std::vector<std::string> ops;
    for (const EngineCall& call : engine_->Calls()) ops.push_back(call.op + " " + std::to_string(call.voice));
    return ops;
  }

  std::unique_ptr<qvr1::testing::RecordingEngine> engine_;
  uint32_t voice_ = 0;
  // Waves refer to their format by address, so these buffers have to outlive every wave added from
  // them.
  GuestBuffer pcm_{64}, xma_{64}, wma_{64};
  // Large enough to round the start up to a 2048-byte boundary and still hold 4096 bytes: at most
  // 2047 + 4096 = 6143 of 12288.
  GuestBuffer data_{3 * 4096};
  int32_t pcm_wave_ = -1;
};

TEST_F(VoiceTest, TheTableHoldsOneRecordPerIndexAttachedToItsOwner) {
  const uint32_t table = rex::GuestAddressOf(&engine_->state().resources.voices);
  // The records are 80 bytes each and begin 4 bytes into the table, so record 191 is at offset
  // 15284.
  EXPECT_EQ(SoundLibVoiceGet(table, 191), table + 4 + 80 * 191);
  EXPECT_EQ(SoundLibVoiceGet(table, 192), 0u);
  // The index is compared unsigned, so -1 is past the end as well.
  EXPECT_EQ(SoundLibVoiceGet(table, 0xFFFFFFFF), 0u);
  const SoundLibVoice& voice = Voice(engine_->voice(191));
  EXPECT_EQ(voice.index, 191);
  EXPECT_EQ(voice.owner, rex::GuestAddressOf(&engine_->state().resources));
  // Kind and send index use -1 for none, since 0 is a possible index.
  EXPECT_EQ(voice.wave_type, -1);
  EXPECT_EQ(voice.send_index, -1);
  EXPECT_EQ(voice.low_pass, 1.0f);
  EXPECT_EQ(voice.high_pass, 1.0f);
  EXPECT_EQ(voice.max_frequency_ratio, kSoundLibDefaultMaxFrequencyRatio);
  EXPECT_EQ(SoundLibVoiceIsCreated(engine_->voice(191)), 0u);
}

TEST_F(VoiceTest, ASetUpVoiceSendsToTheMasteringVoiceAndItsBusAndHoldsTheWholeWave) {
  struct Case {
    uint32_t music;
    uint32_t loop_a, loop_b;
    std::vector<double> buffer;  // flags, bytes, data, play begin, play length, loop begin, loop length, loop count
  };
  // Both loop values arrive in bytes and leave in sample frames, here two bytes each: a start of
  // 400 becomes 200 and a length of 800 becomes 400. The second value is a length, not an end. A
  // length of 1 byte rounds down to 0 frames, and the loop count is then 0 instead of 255.
  const Case cases[] = {
      {1, 0, 0, {0x40, 4096, 0, 0, 0, 0, 0, 0}},
      {0, 400, 800, {0x40, 4096, 0, 0, 0, 200, 400, 255}},
      {0, 400, 1, {0x40, 4096, 0, 0, 0, 200, 0, 0}},
  };
  for (const Case& c : cases) {
    engine_->ClearCalls();
    ASSERT_EQ(SoundLibVoiceSetSendTarget(voice_, 2), 0);
    // From the second case on the record still holds the previous voice, which this call destroys
    // first; the new voice must be sent to bus 2 all the same.
    ASSERT_EQ(SoundLibVoiceSetup(voice_, kSoundWavePcm, pcm_wave_, c.music, c.loop_a, c.loop_b), 0);
    const auto created = engine_->Calls("create");
    ASSERT_EQ(created.size(), 1u);
    // The values are the format's address, the flags, the highest frequency ratio, and then a pair
    // of flags and target voice for each of the two sends. Only the flags depend on music.
    EXPECT_EQ(created[0].values, (std::vector<double>{static_cast<double>(pcm_.address()), c.music == 1 ? 0x10 : 0.0,
                                                      4.0, 0x80, static_cast<double>(engine_->mastering()), 0x80,
                                                      static_cast<double>(engine_->submix(2))}));
    std::vector<double> buffer = c.buffer;
    // The data's address is known only at run time, so the table's 0 in that place is replaced
    // here.
    buffer[2] = data_.address();
    const auto submitted = engine_->Calls("submit");
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0].values, buffer) << c.loop_a << " " << c.loop_b;
    const SoundLibVoice& voice = Voice(voice_);
    EXPECT_EQ(voice.created, 1u);
    EXPECT_EQ(voice.wave_type, static_cast<int32_t>(kSoundWavePcm));
    EXPECT_EQ(voice.wave_index, pcm_wave_);
    EXPECT_EQ(voice.paused, 0u);
    EXPECT_NE(voice.source_voice, 0u);
  }
}

TEST_F(VoiceTest, SettingUpAgainStopsAndDestroysTheFirstVoiceFirst) {
  ASSERT_EQ(SoundLibVoiceSetup(voice_, kSoundWavePcm, pcm_wave_, 0, 0, 0), 0);
  ASSERT_EQ(SoundLibVoiceSetup(voice_, kSoundWavePcm, pcm_wave_, 0, 0, 0), 0);
  // The old voice is gone before the new one is created, so one record never owns two engine
  // voices. The second voice gets number 2: numbers are not reused.
  EXPECT_EQ(Ops(), (std::vector<std::string>{"create 0", "submit 1", "stop 1", "destroy 1", "create 0", "submit 2"}));
}

TEST_F(VoiceTest, XmaAndWmaWavesTakeTheirLoopAndPacketsFromTheFormat) {
  Format(xma_, qvr1::testing::Xma2Format(2, 48000, 1000, 5000));
  // Rounds up to the next multiple of 2048; 5000, for example, becomes 7047 / 2048 = 3 and then
  // 6144. XMA2 data off such a boundary is refused.
  const uint32_t aligned = (data_.address() + 2047) / 2048 * 2048;
  const int32_t xma = engine_->AddWave(aligned, 4096, xma_);
  // The 77 and 88 are there to be ignored: the loop comes from the format's own 1000 and 5000.
  ASSERT_EQ(SoundLibVoiceSetup(voice_, kSoundWaveXma2, xma, 0, 77, 88), 0);
  EXPECT_EQ(engine_->Calls("submit").back().values,
            (std::vector<double>{0x40, 4096, static_cast<double>(aligned), 0, 0, 1000, 5000, 255}));

  Format(wma_, qvr1::testing::WmaFormat(2, 48000, 1024));
  const int32_t wma = engine_->AddWave(data_.address(), 4096, wma_);
  // For WMA the last argument is no loop length. It goes into the address of the packet table, 8 +
  // 24 bytes past the format, and the packet count is 4096 / 1024 = 4.
  ASSERT_EQ(SoundLibVoiceSetup(voice_, kSoundWaveWma, wma, 0, 0, 24), 0);
  EXPECT_EQ(engine_->Calls("submit").back().values,
            (std::vector<double>{0x40, 4096, static_cast<double>(data_.address()), 0, 0, 0, 0, 0,
                                 static_cast<double>(wma_.address() + 8 + 24), 4}));
}

TEST_F(VoiceTest, WavesThatCannotPlayAreRefusedAndLeaveNoVoice) {
  // The wave is a function rather than an index, because some cases must first write a format or
  // tell the engine to fail, and that has to happen when the case's turn comes.
  struct Case {
    const char* name;
    int32_t type;
    std::function<int32_t(VoiceTest&)> wave;
    int32_t result;
    std::vector<std::string> ops;
  };
  const Case cases[] = {
      {"a wave index past the table", kSoundWavePcm, [](VoiceTest&) { return 4096; }, -1, {}},
      {"a kind without a voice", 4, [](VoiceTest& t) { return t.pcm_wave_; }, -3, {}},
      {"no format record", kSoundWavePcm, [](VoiceTest& t) { return t.engine_->AddWave(t.data_, 64, 0); }, -1, {}},
      {"a block alignment of 0",
       kSoundWavePcm,
       [](VoiceTest& t) {
         auto format = qvr1::testing::PcmFormat(1, 48000);
         format.format.block_align = 0;
         t.Format(t.wma_, format);
         return t.engine_->AddWave(t.data_, 64, t.wma_);
       },
       -1,
       {}},
      {"WMA with a block alignment of 0",
       kSoundWaveWma,
       [](VoiceTest& t) {
         t.Format(t.wma_, qvr1::testing::WmaFormat(1, 48000, 0));
         return t.engine_->AddWave(t.data_, 64, t.wma_);
       },
       -1,
       {}},
      {"XMA2 data off a 2048-byte boundary",
       kSoundWaveXma2,
       [](VoiceTest& t) {
         t.Format(t.xma_, qvr1::testing::Xma2Format(1, 48000, 0, 0));
         // Four bytes past a boundary, so only the alignment is wrong.
         return t.engine_->AddWave((t.data_.address() + 2047) / 2048 * 2048 + 4, 64, t.xma_);
       },
       -1,
       {}},
      {"the engine refusing the voice",
       kSoundWavePcm,
       [](VoiceTest& t) {
         t.engine_->create_result = audio::kXa2InvalidArgument;
         return t.pcm_wave_;
       },
       -1,
       {"create 0"}},
      {"the engine refusing the buffer",
       kSoundWavePcm,
       [](VoiceTest& t) {
         // The voice already exists when its buffer is refused, so it has to be destroyed again.
         // It never started and gets no stop.
         t.engine_->submit_result = audio::kXa2InvalidArgument;
         return t.pcm_wave_;
       },
       -1,
       {"create 0", "submit 1", "destroy 1"}},
  };
  for (const Case& c : cases) {
    // Reset before the case's function runs, since that function may set one of these to a
    // failure.
    engine_->create_result = 0;
    engine_->submit_result = 0;
    const int32_t wave = c.wave(*this);
    engine_->ClearCalls();
    EXPECT_EQ(SoundLibVoiceSetup(voice_, c.type, wave, 0, 0, 0), c.result) << c.name;
    std::vector<std::string> ops = Ops();
    // Drops the voice numbers, which depend on how many voices the earlier cases created.
    for (std::string& op : ops) op = op.substr(0, op.find(' '));
    std::vector<std::string> expected = c.ops;
    for (std::string& op : expected) op = op.substr(0, op.find(' '));
    EXPECT_EQ(ops, expected) << c.name;
    EXPECT_EQ(Voice(voice_).created, 0u) << c.name;
    EXPECT_EQ(Voice(voice_).source_voice, 0u) << c.name;
  }
  // A set-up voice is released by a set-up that is refused later.
  engine_->create_result = 0;
  // The last case left the engine refusing buffers.
  engine_->submit_result = 0;
  ASSERT_EQ(SoundLibVoiceSetup(voice_, kSoundWavePcm, pcm_wave_, 0, 0, 0), 0);
  EXPECT_EQ(SoundLibVoiceSetup(voice_, 4, pcm_wave_, 0, 0, 0), -3);
  // Two voices were created since the calls were last cleared, the one whose buffer was refused
  // and this one, so the count is also the number of the voice to be destroyed.
  EXPECT_EQ(Ops().back(), "destroy " + std::to_string(engine_->Calls("create").size()));
}

TEST_F(VoiceTest, PauseStartAndStop) {
  // Every operation on a record without a voice reports -2 and must not reach the engine, which
  // the empty call list below confirms.
  for (const auto& operation : {SoundLibVoiceStart, SoundLibVoicePause, SoundLibVoiceStop, SoundLibVoiceCheck}) {
    EXPECT_EQ(operation(voice_), -2) << "a free record";
  }
  EXPECT_EQ(SoundLibVoiceSetVolume(voice_, 1.0f), -2);
  EXPECT_EQ(SoundLibVoiceSetPitch(voice_, 0.0f), -2);
  EXPECT_EQ(SoundLibVoiceSetOutput(voice_, data_, 6, 1), -2);
  EXPECT_TRUE(engine_->Calls().empty());

  ASSERT_EQ(SoundLibVoiceSetup(voice_, kSoundWavePcm, pcm_wave_, 0, 0, 0), 0);
  EXPECT_EQ(SoundLibVoiceCheck(voice_), 0);
  engine_->ClearCalls();
  EXPECT_EQ(SoundLibVoicePause(voice_), 0);
  EXPECT_EQ(Voice(voice_).paused, 1u);
  // The second pause fails on the record's own flag, without asking the engine.
  EXPECT_EQ(SoundLibVoicePause(voice_), -1);
  EXPECT_EQ(Ops(), (std::vector<std::string>{"stop 1"})) << "a second pause calls nothing";
  EXPECT_EQ(SoundLibVoiceStart(voice_), 0);
  EXPECT_EQ(Voice(voice_).paused, 0u) << "a started voice can be paused again";
  EXPECT_EQ(SoundLibVoicePause(voice_), 0);
  // Only the engine's answer changes. The start is still passed on and appears in the list below,
  // but the record keeps its voice, so a stop can release it.
  engine_->start_result = audio::kXa2InvalidCall;
  EXPECT_EQ(SoundLibVoiceStart(voice_), -1);
  EXPECT_EQ(Voice(voice_).created, 1u) << "a failed start keeps the voice";
  EXPECT_EQ(SoundLibVoiceStop(voice_), 0);
  // A pause is an engine stop that keeps the voice, while a stop is the same call followed by a
  // destroy. The set-up's own calls were cleared beforehand.
  EXPECT_EQ(Ops(), (std::vector<std::string>{"stop 1", "start 1", "stop 1", "start 1", "stop 1", "destroy 1"}));
  EXPECT_EQ(Voice(voice_).created, 0u);
  EXPECT_EQ(Voice(voice_).paused, 0u);
  EXPECT_EQ(Voice(voice_).wave_type, -1);
  for (const EngineCall& call : engine_->Calls("stop")) EXPECT_EQ(call.values, (std::vector<double>{0, 0}));
}

TEST_F(VoiceTest, ThePollRetiresAVoiceWhoseBuffersArePlayed) {
  ASSERT_EQ(SoundLibVoiceSetup(voice_, kSoundWavePcm, pcm_wave_, 0, 0, 0), 0);
  // The number of buffers the engine claims are still waiting; the poll goes by this to decide
  // whether a voice has finished.
  engine_->queued = 1;
  EXPECT_EQ(SoundLibVoiceTablePoll(rex::GuestAddressOf(&engine_->state().resources.voices)), 1u);
  EXPECT_EQ(SoundLibVoiceHasQueued(voice_), 1u);
  EXPECT_EQ(Voice(voice_).created, 1u);
  engine_->queued = 0;
  // With nothing left in the queue the poll releases the voice and frees the record, so callers
  // need not stop a sound that has run out.
  SoundLibVoicePoll(voice_);
  EXPECT_EQ(Voice(voice_).created, 0u);
  EXPECT_EQ(SoundLibVoiceHasQueued(voice_), 0u);
  EXPECT_EQ(Ops().back(), "destroy 1");
}

TEST_F(VoiceTest, AWaveWithAVoiceWordPlaysWithoutAnEngineVoice) {
  // The word is set on the wave before the set-up, which copies it into the voice record. Start,
  // pause, volume and stop then succeed on the record alone.
  rex::GuestPtr<SoundLibWave>(SoundLibWaveGet(rex::GuestAddressOf(&engine_->state().resources.waves), pcm_wave_))
      ->voice_word = 5;
  ASSERT_EQ(SoundLibVoiceSetup(voice_, kSoundWavePcm, pcm_wave_, 0, 0, 0), 0);
  EXPECT_EQ(Voice(voice_).wave_voice_word, 5u);
  EXPECT_EQ(SoundLibVoiceStart(voice_), 0);
  EXPECT_EQ(SoundLibVoicePause(voice_), 0);
  EXPECT_EQ(SoundLibVoiceSetVolume(voice_, 0.5f), 0);
  SoundLibVoicePoll(voice_);
  EXPECT_EQ(Voice(voice_).created, 1u) << "the poll never retires it";
  EXPECT_EQ(SoundLibVoiceStop(voice_), 0);
  EXPECT_TRUE(engine_->Calls().empty());
}

TEST_F(VoiceTest, VolumeAndPitchReachTheEngineWithinTheirBounds) {
  ASSERT_EQ(SoundLibVoiceSetup(voice_, kSoundWavePcm, pcm_wave_, 0, 0, 0), 0);
  struct Case {
    float given;
    double sent;
  };
  // Out-of-range volumes are brought to the nearer end, and NaN, which fails every comparison, has
  // to come out as 0.
  for (const Case c : {Case{-0.5f, 0.0}, Case{1.5f, 1.0}, Case{NAN, 0.0}, Case{0.25f, 0.25}}) {
    engine_->ClearCalls();
    EXPECT_EQ(SoundLibVoiceSetVolume(voice_, c.given), 0);
    EXPECT_EQ(engine_->Calls("volume").at(0).values, (std::vector<double>{c.sent, 0})) << c.given;
  }
  // Pitch is in hundredths of a semitone and the ratio is 2 to the power of pitch / 1200. For 6000
  // that is 32, cut to the default maximum of 4; for -20000 it is about 0.00001, raised to 1 /
  // 1024.
  for (const Case c : {Case{1200.0f, 2.0}, Case{-1200.0f, 0.5}, Case{6000.0f, 4.0}, Case{-20000.0f, 1.0 / 1024}}) {
    engine_->ClearCalls();
    EXPECT_EQ(SoundLibVoiceSetPitch(voice_, c.given), 0);
    EXPECT_NEAR(engine_->Calls("ratio").at(0).values[0], c.sent, 1e-6) << c.given;
  }
  // Puts the maximum below the fixed minimum. A pitch of 0 gives a ratio of 1, cut to 1 / 2048 and
  // then raised to 1 / 1024, which shows that the minimum is applied last.
  Voice(voice_).max_frequency_ratio = 1.0f / 2048;
  engine_->ClearCalls();
  SoundLibVoiceSetPitch(voice_, 0.0f);
  EXPECT_EQ(engine_->Calls("ratio").at(0).values[0], 1.0 / 1024) << "the minimum wins when the bounds cross";
}

TEST_F(VoiceTest, TheOutputTakesTheMatrixTheSendLevelAndTheFilter) {
  ASSERT_EQ(SoundLibVoiceSetSendTarget(voice_, 1), 0);
  ASSERT_EQ(SoundLibVoiceSetup(voice_, kSoundWavePcm, pcm_wave_, 0, 0, 0), 0);
  SoundLibVoiceSetSendLevels(voice_, 0.75f, 2.0f);
  EXPECT_EQ(Voice(voice_).second_send_level, 1.0f);
  GuestBuffer levels(36 * 4);
  // Room for six source channels with six destinations each. Source s and destination j are at s *
  // 6 + j, so the three bad values below belong to source 0 (destinations 1 and 2) and source 1
  // (destination 1).
  for (uint32_t i = 0; i < 36; ++i) rex::Store<float>(levels + 4 * i, 0.01f * static_cast<float>(i));
  rex::Store<float>(levels + 4 * 1, -1.0f);
  rex::Store<float>(levels + 4 * 2, NAN);
  rex::Store<float>(levels + 4 * 7, 3.0f);

  struct Filter {
    float low, high;
    double type, frequency;
  };
  // A low pass below 1 selects type 0 at that frequency. With the low pass fully open, a high pass
  // below 1 selects type 2 at 1 minus its value, so 0.2 gives 0.8. With both at 1 the filter is
  // still sent, as type 0 at frequency 1. The subtraction is in float so that the exact comparison
  // holds.
  for (const Filter f : {Filter{0.3f, 1.0f, 0, 0.3f}, Filter{1.0f, 0.2f, 2, 1.0f - 0.2f}, Filter{1.0f, 1.0f, 0, 1}}) {
    engine_->ClearCalls();
    // The two setters only store their values; the filter calls counted below come from the output
    // call, one for each send.
    SoundLibVoiceSetLowPass(voice_, f.low);
    SoundLibVoiceSetHighPass(voice_, f.high);
    EXPECT_EQ(SoundLibVoiceSetOutput(voice_, levels, 6, 2), 0);
    const auto matrices = engine_->Calls("matrix");
    ASSERT_EQ(matrices.size(), 2u);
    EXPECT_EQ(matrices[0].target, engine_->mastering());
    // The engine wants the levels grouped by destination, so input s * 6 + j moves to output j * 2
    // + s. The 3.0 at input 7, for instance, ends up at output 3, cut to 1.
    std::vector<double> expected = {2, 6};
    for (int j = 0; j < 6; ++j) {
      for (int s = 0; s < 2; ++s) {
        const float level = rex::Load<float>(levels + 4 * (s * 6 + j));
        expected.push_back(std::isnan(level) || level < 0.0f ? 0.0 : std::min(level, 1.0f));
      }
    }
    EXPECT_EQ(matrices[0].values, expected) << "destination-major, each level kept within 0..1";
    EXPECT_EQ(matrices[1].target, engine_->submix(1));
    // The bus has one channel, and each of the two source channels goes to it at the first send
    // level. The second send level is not sent.
    EXPECT_EQ(matrices[1].values, (std::vector<double>{2, 1, 0.75, 0.75}));
    const auto filters = engine_->Calls("filter");
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].target, engine_->mastering());
    EXPECT_EQ(filters[1].target, engine_->submix(1));
    for (const EngineCall& filter : filters) {
      EXPECT_EQ(filter.values, (std::vector<double>{f.type, f.frequency, 1.0})) << f.low << " " << f.high;
    }
  }
  engine_->ClearCalls();
  // Eight channels would need 48 levels and the buffer has 36, so the cut to six also bounds what
  // is read.
  EXPECT_EQ(SoundLibVoiceSetOutput(voice_, levels, 6, 8), 0);
  EXPECT_EQ(engine_->Calls("matrix").at(0).values[0], 6) << "at most six source channels";
  engine_->ClearCalls();
  EXPECT_EQ(SoundLibVoiceSetOutput(voice_, levels, 6, 0), 0);
  EXPECT_EQ(engine_->Calls("matrix").size(), 2u) << "no channels still sets the matrices and filters";
  EXPECT_EQ(engine_->Calls("filter").size(), 2u);
}

TEST_F(VoiceTest, TheSendTargetFollowsTheBusAndADestroyForgetsTheVoice) {
  EXPECT_EQ(SoundLibVoiceSetSendTarget(voice_, 2), 0);
  EXPECT_EQ(Voice(voice_).send_voice, engine_->submix(2));
  // The call reports failure but still clears the voice, so nothing more is sent to the old bus.
  EXPECT_EQ(SoundLibVoiceSetSendTarget(voice_, -1), -1);
  EXPECT_EQ(Voice(voice_).send_voice, 0u);
  EXPECT_EQ(Voice(voice_).send_index, 2) << "a negative bus leaves the index";
  // A bus index without a submix voice is accepted with 0; the result alone does not tell whether
  // there is a target.
  EXPECT_EQ(SoundLibVoiceSetSendTarget(voice_, 4), 0);
  EXPECT_EQ(Voice(voice_).send_voice, 0u) << "no bus 4";
  EXPECT_EQ(SoundLibVoiceSetSendTarget(voice_, 3), 0);
  ASSERT_EQ(SoundLibVoiceSetup(voice_, kSoundWavePcm, pcm_wave_, 0, 0, 0), 0);
  SoundLibVoiceDestroy(voice_);
  // The engine voice handle is dropped, while the index stays to say which bus was chosen.
  EXPECT_EQ(Voice(voice_).send_voice, 0u);
  EXPECT_EQ(Voice(voice_).send_index, 3);

  SoundLibVoiceSetSendLevels(voice_, -1.0f, 0.5f);
  EXPECT_EQ(Voice(voice_).send_level, 0.0f);
  EXPECT_EQ(SoundLibVoiceSetLowPass(voice_, 1.5f), 0);
  EXPECT_EQ(Voice(voice_).low_pass, 1.0f);
}

TEST_F(VoiceTest, TheTableIsDestroyedFromTheLastVoiceDown) {
  ASSERT_EQ(SoundLibVoiceSetup(engine_->voice(3), kSoundWavePcm, pcm_wave_, 0, 0, 0), 0);
  ASSERT_EQ(SoundLibVoiceSetup(engine_->voice(7), kSoundWavePcm, pcm_wave_, 0, 0, 0), 0);
  engine_->ClearCalls();
  SoundLibVoiceTableDestroy(rex::GuestAddressOf(&engine_->state().resources.voices));
  // The records were set up in the order 3, 7 and so hold engine voices 1 and 2; going down from
  // the last record reaches voice 2 first. No stop comes before these destroys.
  EXPECT_EQ(Ops(), (std::vector<std::string>{"destroy 2", "destroy 1"}));
}

}  // namespace
