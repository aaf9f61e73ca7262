// Source voices: what they accept, their buffer queue as GetState reports it,
// changes that wait for their operation set's commit, sends and filters, and
// calls from several threads at once.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/audio/xa2_engine.h"
#include "sdk/audio/xa2_voice_records.h"
#include "tests/sdk/audio/audio_fixture.h"

namespace {

using namespace sdk::audio;
using qvr1::testing::Sine;

// Adds to the audio fixture the calls whose raw outcome these tests check: a state read back as a
// copy, a creation that may be refused, and a format header with freely chosen fields.
class SourceVoiceTest : public qvr1::testing::AudioTest {
 public:
  // The sample count is preset to 0xABCD, so a call that leaves the field alone can be told from
  // one that writes 0. Each call uses a new guest block, so nothing carries over from an earlier
  // read.
  Xa2VoiceState State(uint32_t voice, uint32_t flags = 0) {
    const uint32_t state = GuestBlock(sizeof(Xa2VoiceState));
    rex::GuestPtr<Xa2VoiceState>(state)->samples_played = 0xABCD;
    Call(voice, kSourceGetState, state, flags);
    return *rex::GuestPtr<Xa2VoiceState>(state);
  }

  // Returns the result code and drops the voice's address, which suits checks of refusals. Tests
  // that go on to use the voice call SourceVoice instead.
  uint32_t CreateSource(uint32_t engine, uint32_t format, float max_ratio = 2.0f, uint32_t callback = 0,
                        uint32_t sends = 0) {
    const uint32_t out = GuestBlock(4);
    return rex::GuestVirtualCall<uint32_t>(engine, kEngineCreateSourceVoice, out, format, 0u, max_ratio, callback,
                                           sends, 0u);
  }

  // The byte rate is derived from the rate and the alignment, so it agrees with them even in a row
  // that is meant to be refused: 48000 at 3 bytes gives 144000. The last field, 0, declares no
  // extension. The 64 spare bytes keep a read beyond the plain header inside the block.
  uint32_t Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t align) {
    const uint32_t format = GuestBlock(sizeof(Xa2WaveFormat) + 64);
    *rex::GuestPtr<Xa2WaveFormat>(format) = {tag, channels, rate, rate * align, align, bits, 0};
    return format;
  }
};

TEST_F(SourceVoiceTest, FormatsRatiosVolumesAndMatricesOutOfRangeAreRefused) {
  const uint32_t engine = NewEngine();
  struct Case {
    const char* name;
    uint16_t tag, channels;
    uint32_t rate;
    uint16_t bits, align;
    float max_ratio;
    uint32_t callback;
    uint32_t result;
  };
  // The PCM rows that are refused are consistent apart from the one thing they name: 24-bit mono
  // does have 3-byte frames, and seven 16-bit channels do take 14 bytes. The alignment row breaks
  // that rule itself, as two 16-bit channels need 4 bytes and it says 2. WMA passes with 2048, so
  // its block need not be one frame.
  const Case cases[] = {
      {"16-bit stereo", kWaveFormatPcm, 2, 44100, 16, 4, 2.0f, 0, kXa2Ok},
      {"8-bit mono", kWaveFormatPcm, 1, 22050, 8, 1, 2.0f, 0, kXa2Ok},
      {"six channels", kWaveFormatPcm, 6, 48000, 16, 12, 2.0f, 0, kXa2Ok},
      {"WMA", kWaveFormatWma, 2, 48000, 16, 2048, 2.0f, 0, kXa2Ok},
      {"24-bit", kWaveFormatPcm, 1, 48000, 24, 3, 2.0f, 0, kXa2InvalidArgument},
      {"seven channels", kWaveFormatPcm, 7, 48000, 16, 14, 2.0f, 0, kXa2InvalidArgument},
      {"block not one frame", kWaveFormatPcm, 2, 48000, 16, 2, 2.0f, 0, kXa2InvalidArgument},
      {"rate 500", kWaveFormatPcm, 1, 500, 16, 2, 2.0f, 0, kXa2InvalidArgument},
      {"float samples", kWaveFormatFloat, 1, 48000, 32, 4, 2.0f, 0, kXa2InvalidArgument},
      {"XMA2 without its extension", kWaveFormatXma2, 2, 48000, 16, 4, 2.0f, 0, kXa2InvalidArgument},
      {"ratio above 1024", kWaveFormatPcm, 1, 48000, 16, 2, 2000.0f, 0, kXa2InvalidArgument},
      {"ratio not a number", kWaveFormatPcm, 1, 48000, 16, 2, NAN, 0, kXa2InvalidArgument},
      {"a callback", kWaveFormatPcm, 1, 48000, 16, 2, 2.0f, 0x1234, kXa2InvalidArgument},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CreateSource(engine, Format(c.tag, c.channels, c.rate, c.bits, c.align), c.max_ratio, c.callback),
              c.result)
        << c.name;
  }
  // A null format address is refused with a result code, like a bad format.
  EXPECT_EQ(CreateSource(engine, 0), kXa2InvalidArgument);
  const uint32_t voice = SourceVoice(engine, PcmFormat(1, 48000));
  // A ratio has to be finite and above zero. Zero would never move through the wave.
  for (const float ratio : {NAN, 0.0f, -1.0f, INFINITY}) {
    EXPECT_EQ(Call(voice, kSourceSetFrequencyRatio, ratio, 0u), kXa2InvalidArgument) << ratio;
  }
  // 3e7 is finite, so this covers an upper limit on the volume and not just the NaN check.
  for (const float volume : {NAN, 3e7f})
    EXPECT_EQ(Call(voice, kVoiceSetVolume, volume, 0u), kXa2InvalidArgument) << volume;
  // Two floats: the levels from one source channel to two output channels.
  const uint32_t matrix = GuestBlock(8);
  rex::Store<float>(matrix, NAN);
  // The shape, 1 by 2, is the one the voice and its destination call for, so here the refusal
  // comes from the levels.
  EXPECT_EQ(Call(voice, kVoiceSetOutputMatrix, Mastering(engine), 1u, 2u, matrix, 0u), kXa2InvalidArgument);
  EXPECT_EQ(Call(voice, kVoiceSetOutputMatrix, Mastering(engine), 2u, 2u, matrix, 0u), kXa2InvalidArgument);
  EXPECT_EQ(Call(voice, kVoiceSetOutputMatrix, Mastering(engine), 1u, 7u, matrix, 0u), kXa2InvalidArgument);
}

TEST_F(SourceVoiceTest, SendListsNameSubmixesOfLaterStagesOrTheMasteringVoice) {
  const uint32_t engine = NewEngine(), other = NewEngine();
  // Gives both the result and the new voice's address. The address means something only when the
  // result is kXa2Ok, so the refusal checks look at the first member alone.
  const auto submix = [&](uint32_t stage, uint32_t sends) {
    const uint32_t out = GuestBlock(4);
    const uint32_t result =
        rex::GuestVirtualCall<uint32_t>(engine, kEngineCreateSubmixVoice, out, 1u, 48000u, 0u, stage, sends, 0u);
    return std::pair{result, rex::Load<uint32_t>(out)};
  };
  const auto [late_result, late] = submix(2, 0);
  ASSERT_EQ(late_result, kXa2Ok);
  // Sends may only go to a higher stage: 1 to 2 passes, 2 to 2 does not. With stages strictly
  // rising along every send, submixes can't form a loop, and mixing them in stage order has each
  // one's inputs ready.
  EXPECT_EQ(submix(1, SendList({{late, 0}})).first, kXa2Ok);
  EXPECT_EQ(submix(2, SendList({{late, 0}})).first, kXa2InvalidArgument);  // not a later stage
  EXPECT_EQ(submix(1, 0).first, kXa2Ok);
  EXPECT_EQ(submix(0, 0).first, kXa2Ok);
  const uint32_t format = PcmFormat(1, 48000);
  const uint32_t source = SourceVoice(engine, format);
  // A source voice can't receive a send, and neither can the mastering voice of another engine,
  // though both are live voices.
  EXPECT_EQ(CreateSource(engine, format, 2.0f, 0, SendList({{source, 0}})), kXa2InvalidArgument);
  EXPECT_EQ(CreateSource(engine, format, 2.0f, 0, SendList({{Mastering(other), 0}})), kXa2InvalidArgument);
  // A send that names no voice carries nothing; a matrix or filter for "no destination" finds no single send.
  const uint32_t voice =
      SourceVoice(engine, format, SendList({{Mastering(engine), kSendUseFilter}, {0, kSendUseFilter}}));
  const uint32_t level = GuestBlock(4);
  EXPECT_EQ(Call(voice, kVoiceSetOutputMatrix, 0u, 1u, 1u, level, 0u), kXa2InvalidArgument);
  const uint32_t filter = GuestBlock(sizeof(Xa2FilterParameters));
  *rex::GuestPtr<Xa2FilterParameters>(filter) = {kHighPassFilter, 0.5f, 1.0f};
  EXPECT_EQ(Call(voice, kVoiceSetOutputFilterParameters, 0u, filter, 0u), kXa2InvalidArgument);
  // The same filter is accepted once a real destination is named, so the refusal just before was
  // about the destination and not the parameters.
  EXPECT_EQ(Call(voice, kVoiceSetOutputFilterParameters, Mastering(engine), filter, 0u), kXa2Ok);
  // Filters only on sends that asked for one, with parameters in range.
  EXPECT_EQ(Call(source, kVoiceSetOutputFilterParameters, Mastering(engine), filter, 0u), kXa2InvalidCall);
  // Each entry has one field out of range: the type, a frequency above 1, then a third field of 0
  // and of 2. The accepted filter above had 0.5 and 1.0 in those last two places.
  for (const Xa2FilterParameters bad : {Xa2FilterParameters{4, 0.5f, 1.0f},
                                        {kLowPassFilter, 1.5f, 1.0f},
                                        {kLowPassFilter, 0.5f, 0.0f},
                                        {kLowPassFilter, 0.5f, 2.0f}}) {
    *rex::GuestPtr<Xa2FilterParameters>(filter) = bad;
    // This voice's send did ask for a filter, so the values are what gets refused, with
    // kXa2InvalidArgument and not the kXa2InvalidCall seen for the plain source.
    EXPECT_EQ(Call(voice, kVoiceSetOutputFilterParameters, Mastering(engine), filter, 0u), kXa2InvalidArgument);
  }
}

TEST_F(SourceVoiceTest, GetStateCountsBuffersAsTheyPlayOut) {
  const uint32_t engine = NewEngine();
  const uint32_t voice = SourceVoice(engine, PcmFormat(1, 48000));
  // 960 mono frames of 16 bits make the 1920 bytes submitted each time.
  const uint32_t wave = GuestWave(Sine(440, 0.5, 960));
  ASSERT_EQ(Submit(voice, wave, 1920, 11), kXa2Ok);
  ASSERT_EQ(Submit(voice, wave, 1920, 22), kXa2Ok);
  ASSERT_EQ(Submit(voice, wave, 1920, 33), kXa2Ok);
  Xa2VoiceState state = State(voice);
  EXPECT_EQ(state.buffers_queued, 3u);
  EXPECT_EQ(state.current_buffer_context, 11u);
  EXPECT_EQ(state.samples_played, 0u);
  EXPECT_EQ(State(voice, kVoiceNoSamplesPlayed).samples_played, 0xABCDu);  // left as it was

  ASSERT_EQ(Call(voice, kSourceStart, 0u, 0u), kXa2Ok);
  std::vector<std::pair<uint32_t, uint32_t>> seen;  // (queued, context) as they change
  ASSERT_TRUE(output().TakeUntil([&](const std::vector<float>&) {
    const Xa2VoiceState now = State(voice);
    // The state is sampled between pieces of output, so only changes are recorded. A count may be
    // missed if two buffers end within one piece.
    if (seen.empty() || seen.back() != std::pair{now.buffers_queued.Get(), now.current_buffer_context.Get()}) {
      seen.push_back({now.buffers_queued, now.current_buffer_context});
    }
    return now.buffers_queued == 0;
  }));
  // The count has to fall at each recorded change. A context that moved on while the count stood
  // still would add an entry with an equal count and fail here.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i].first, seen[i - 1].first);
  EXPECT_EQ(seen.back(), (std::pair<uint32_t, uint32_t>{0, 0}));
  // Three buffers of 960 frames: the count runs on across buffers and stays readable once the
  // queue is empty.
  EXPECT_EQ(State(voice).samples_played, 2880u);

  // An end of stream starts the count again once its buffer has played.
  ASSERT_EQ(Submit(voice, wave, 1920, 44, kEndOfStream), kXa2Ok);
  // Without the end-of-stream flag the count would have gone on to 2880 + 960 = 3840.
  ASSERT_TRUE(output().TakeUntil([&](const std::vector<float>&) { return State(voice).buffers_queued == 0; }));
  EXPECT_EQ(State(voice).samples_played, 0u);
}

TEST_F(SourceVoiceTest, AtMost64BuffersQueueAndAStoppedVoiceFlushesThemAll) {
  const uint32_t engine = NewEngine();
  const uint32_t voice = SourceVoice(engine, PcmFormat(2, 48000));
  const uint32_t wave = GuestBlock(2048);
  // The voice is never started, so no buffer leaves the queue while it fills and the limit is met
  // exactly.
  for (uint32_t i = 0; i < kMaxQueuedBuffers; ++i) ASSERT_EQ(Submit(voice, wave, 2048, i), kXa2Ok) << i;
  // A full queue is kXa2InvalidCall, not kXa2InvalidArgument: the same buffer was fine a moment
  // ago and would be again with room in the queue.
  EXPECT_EQ(Submit(voice, wave, 2048), kXa2InvalidCall);
  EXPECT_EQ(State(voice).buffers_queued, kMaxQueuedBuffers);
  // No buffer is being played, so the flush has none to keep and the count goes to 0.
  EXPECT_EQ(Call(voice, kSourceFlushBuffers), kXa2Ok);
  EXPECT_EQ(State(voice).buffers_queued, 0u);
}

TEST_F(SourceVoiceTest, BuffersThatDoNotFitAreRefused) {
  const uint32_t engine = NewEngine();
  const uint32_t voice = SourceVoice(engine, PcmFormat(2, 48000));
  const uint32_t wave = GuestBlock(400);  // 100 frames
  struct Case {
    const char* name;
    uint32_t data, bytes, play_begin, play_length, loop_begin, loop_length, loop_count;
    uint32_t result;
  };
  // Lengths are in frames of 4 bytes, and a play length of 0 means the whole buffer. The looped
  // stretch plays frames 10 to 90 and repeats 20 to 50, which lies inside. The refusals miss
  // narrowly: 50 + 51 = 101 of 100 frames, and a loop ending at 40 + 20 = 60 where play ends at
  // 50. With a loop count of 0 the loop fields are ignored, so a begin of 500 passes.
  const Case cases[] = {
      {"whole", wave, 400, 0, 0, 0, 0, 0, kXa2Ok},
      {"a stretch looped for ever", wave, 400, 10, 80, 20, 30, kLoopInfinite, kXa2Ok},
      {"loop fields without a count", wave, 400, 0, 0, 500, 0, 0, kXa2Ok},
      {"no data", 0, 400, 0, 0, 0, 0, 0, kXa2InvalidArgument},
      {"not in guest memory", 0x0FFF0000, 400, 0, 0, 0, 0, 0, kXa2InvalidArgument},
      {"half a frame", wave, 402, 0, 0, 0, 0, 0, kXa2InvalidArgument},
      {"played past the end", wave, 400, 50, 51, 0, 0, 0, kXa2InvalidArgument},
      {"loop past the played stretch", wave, 400, 0, 50, 40, 20, 1, kXa2InvalidArgument},
      {"loop count 256", wave, 400, 0, 0, 0, 0, 256, kXa2InvalidArgument},
  };
  for (const Case& c : cases) {
    // The guest record puts the byte count before the data address, the reverse of Case, so the
    // fields can't be copied across in order.
    const uint32_t buffer = GuestBlock(sizeof(Xa2Buffer));
    *rex::GuestPtr<Xa2Buffer>(buffer) = {
        0, c.bytes, c.data, c.play_begin, c.play_length, c.loop_begin, c.loop_length, c.loop_count, 0};
    EXPECT_EQ(Call(voice, kSourceSubmitBuffer, buffer, 0u), c.result) << c.name;
  }
}

TEST_F(SourceVoiceTest, ChangesOfAnOperationSetWaitForItsCommit) {
  const uint32_t engine = NewEngine();
  const uint32_t voice = SourceVoice(engine, PcmFormat(1, 48000));
  // The wave loops for ever, so silence in the output can only mean that the voice has not
  // started, not that it ran dry.
  ASSERT_EQ(Submit(voice, GuestWave(Sine(440, 0.5, 48000)), 96000, 0, 0, kLoopInfinite), kXa2Ok);
  ASSERT_EQ(Call(voice, kSourceStart, 0u, 7u), kXa2Ok);
  Flush();
  EXPECT_EQ(State(voice).samples_played, 0u);
  EXPECT_LT(Levels(Take(4800)).left, -120.0);

  EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(engine, kEngineCommitChanges, 3u), kXa2Ok);  // another set
  Flush();
  EXPECT_EQ(State(voice).samples_played, 0u);
  EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(engine, kEngineCommitChanges, 7u), kXa2Ok);
  Flush();
  EXPECT_GT(State(voice).samples_played, 0u);
  // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt(2) = 0.354, which is -9.03 dB.
  EXPECT_NEAR(Levels(Take(4800)).left, -9.03, 0.3);

  // Volume and ratio in set 5 change nothing until a commit of every set.
  ASSERT_EQ(Call(voice, kVoiceSetVolume, 0.0f, 5u), kXa2Ok);
  ASSERT_EQ(Call(voice, kSourceSetFrequencyRatio, 2.0f, 5u), kXa2Ok);
  Flush();
  const std::vector<float> before = Take(24000);
  // Either change, had it leaked out early, would show here: volume 0 as silence, ratio 2 as 880
  // Hz in place of 440.
  EXPECT_NEAR(Levels(before).left, -9.03, 0.3);
  EXPECT_NEAR(RoughFrequency(before, 0), 440, 9);
  EXPECT_EQ(rex::GuestVirtualCall<uint32_t>(engine, kEngineCommitChanges, kXa2CommitAll), kXa2Ok);
  Flush();
  EXPECT_LT(Levels(Take(4800)).left, -120.0);
}

TEST_F(SourceVoiceTest, VoicesAreSafeToCallFromSeveralThreadsWhileTheyPlay) {
  const uint32_t engine = NewEngine();
  const uint32_t format = PcmFormat(1, 48000);
  const uint32_t wave = GuestWave(Sine(440, 0.25, 4800));
  // Both workers may set it, so it is atomic. Failures are gathered here and checked once on the
  // main thread.
  std::atomic<bool> failed{false};
  const auto worker = [&](uint32_t operation_set) {
    // Each worker needs a guest thread of its own before it makes guest calls. The scope ends with
    // the worker, after its last voice is destroyed.
    rex::GuestThreadScope guest(0, 256 * 1024);
    const uint32_t state = GuestBlock(sizeof(Xa2VoiceState));
    for (int round = 0; round < 40; ++round) {
      const uint32_t voice = SourceVoice(engine, format);
      // At most 8 buffers are queued per voice, far below the limit of 64, so a refused Submit
      // can't be put down to a full queue.
      for (int i = 0; i < 8; ++i) {
        if (Submit(voice, wave, 9600) != kXa2Ok) failed = true;
        // In the worker with set 1, these three changes wait for the commit at the end of the
        // pass. With set 0 they apply at once, so both paths run against each other on one engine.
        Call(voice, kSourceStart, 0u, operation_set);
        Call(voice, kVoiceSetVolume, 0.5f, operation_set);
        Call(voice, kSourceSetFrequencyRatio, 1.5f, operation_set);
        Call(voice, kSourceGetState, state, 0u);
        rex::GuestVirtualCall<uint32_t>(engine, kEngineCommitChanges, operation_set);
      }
      Call(voice, kSourceStop, kPlayTails, 0u);
      Call(voice, kSourceFlushBuffers);
      // The voice is destroyed with no wait for its tail, so its removal can meet a mix in
      // progress. It also keeps each worker to one live voice at a time.
      Call(voice, kVoiceDestroy);
    }
  };
  std::thread media_server(worker, 1u), game(worker, 0u);
  // The main thread goes on taking output meanwhile, so voices are created, changed and destroyed
  // while the engine is mixing.
  for (int i = 0; i < 40; ++i) Take(480);
  // Both joins come before the flag is read and before the locals that the workers hold by
  // reference go away.
  media_server.join();
  game.join();
  EXPECT_FALSE(failed);
}

}  // namespace
