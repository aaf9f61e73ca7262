// The audio output (set 3) over a real media player: its open and its
// refusals with what they give back, the speed as the player's pitch, a
// system stream carrying an ffmpeg native-format file pumped into the player,
// which then serves as the movie's time source, and the pause, resume and
// frame-step commands beside the movie player's hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "media/buffer/buffer_calls.h"
#include "media/buffer/stream_buffer.h"
#include "media/movie/movie_audio_out.h"
#include "media/movie/movie_clock.h"
#include "media/movie/movie_error.h"
#include "media/movie/movie_layer.h"
#include "media/movie/movie_slots.h"
#include "media/movie/movie_timer.h"
#include "media/output/output_binding.h"
#include "media/output/output_voice.h"
#include "media/player/player_handle.h"
#include "media/server/media_server.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/media/movie/movie_layer_fixture.h"
#include "tests/media/movie/system_stream_writer.h"
#include "tests/media/tool_audio.h"

namespace {

using qvr1::testing::GuestBuffer;
using qvr1::testing::SystemStreamWriter;

std::vector<uint32_t> g_audio_errors;
void RecordAudioError(uint32_t, uint32_t code) { g_audio_errors.push_back(code); }

}  // namespace

REX_FUNC(RecordAudioError);

namespace {

constexpr int32_t kChannels = 2;
constexpr int32_t kStreamBufferSize = 64 * 1024;

class MovieAudioOutTest : public qvr1::testing::MovieLayerTest {
 protected:
  void SetUp() override {
    MovieLayerTest::SetUp();
    g_audio_errors.clear();
    gMovieErrors->hook.function = rex::GuestAddressOfFunction<&RecordAudioError>();
    UseConsumers(true, false);
  }
  void TearDown() override {
    MovieLayerTest::TearDown();
    *gMovieErrors = MovieErrorState{};
    *gMovieLayerMode = 0;
    *gMovieSharedPlayer = 0;
  }
  void Register() {
    MovieAudioResources& resources = *gMovieAudioResources;
    resources.words[0] = kStreamBufferSize;
    resources.words[1] = 0;
    resources.words[2] = stream_area_.address();
    resources.words[3] = kChannels;
    resources.words[5] = static_cast<uint32_t>(WorkAreaSize(kChannels, 32));
    resources.words[6] = player_area_.address();
  }
  int32_t PlayersInUse() {
    int32_t n = 0;
    for (const MediaPlayerHandle& player : gMediaPlayerTable->players) n += player.in_use != 0 ? 1 : 0;
    return n;
  }
  // Registers the resources and opens a movie of a system stream that carries `native` in packets of 2000 bytes.
  void OpenAudio(const qvr1::testing::ToolAudio& native) {
    SystemStreamWriter stream;
    for (size_t at = 0; at < native.bytes.size(); at += 2000) {
      stream.Pack(at).Packet(0xC0, native.bytes.substr(at, 2000), at == 0 ? 0 : -1);
    }
    stream.End();
    Register();
    ASSERT_NE(Open(stream.bytes()), 0u);
  }
  MovieAudioOut& Out() { return MovieWordsOf(object()).audio_out; }

  GuestBuffer stream_area_{kStreamBufferSize};
  GuestBuffer player_area_{static_cast<uint32_t>(WorkAreaSize(kChannels, 32))};
};

TEST_F(MovieAudioOutTest, AnOpenThatCannotFinishGivesBackWhatItTook) {
  const std::string stream = SystemStreamWriter().Pack().Packet(0xE0, qvr1::testing::Payload(64, 1)).End().bytes();
  // No resources registered: refused without touching the movie.
  EXPECT_EQ(Open(stream), 0u);
  EXPECT_EQ(g_audio_errors, std::vector<uint32_t>{kMovieAudioNoResources});
  EXPECT_EQ(*gMediaTimerUsers, 0);

  // Shared-player mode with no parked player.
  Register();
  *gMovieLayerMode = 1;
  g_audio_errors.clear();
  EXPECT_EQ(Open(stream), 0u);
  EXPECT_EQ(g_audio_errors, std::vector<uint32_t>{kMovieAudioNoPlayer});
  EXPECT_EQ(*gMediaTimerUsers, 0) << "the timer is released with the failed open";

  // A parked player whose stream buffer cannot be made goes back to its place.
  const uint32_t parked = NewPlayer(kChannels);
  ASSERT_NE(parked, 0u);
  *gMovieSharedPlayer = parked;
  GuestBuffer tiny(16);
  std::vector<uint32_t> taken;
  for (uint32_t buffer; (buffer = MediaSbufCreate(tiny, 16, 0)) != 0;) taken.push_back(buffer);
  for (int32_t k = 0; k < 3; ++k) {  // room for the movie's three slots, none for the audio output
    media::BufferRelease(taken.back());
    taken.pop_back();
  }
  g_audio_errors.clear();
  EXPECT_EQ(Open(stream), 0u);
  EXPECT_EQ(g_audio_errors, std::vector<uint32_t>{kMovieAudioNoStreamBuffer});
  EXPECT_EQ(*gMovieSharedPlayer, parked);
  EXPECT_EQ(*gMediaTimerUsers, 0);
  for (const uint32_t buffer : taken) media::BufferRelease(buffer);

  // Without audio nothing of it opens.
  *gMovieLayerMode = 0;
  *gMovieSharedPlayer = 0;
  MediaPlayerDestroy(parked);
  ASSERT_NE(Open(stream), 0u);
  MediaMovieLayerClose(handle_);
  MediaMovieLayerSetTable(kMovieSetAudioOut, 0);  // no set 3: parameter 6 cannot be 1
  ASSERT_NE(Open(stream), 0u);
  EXPECT_EQ(MediaMovieGetParam(object(), kMovieParamAudio), 0);
  EXPECT_EQ(MediaMovieAudioOutOpen(object()), 0u);
  EXPECT_EQ(Out().player, 0u);
  EXPECT_EQ(MovieWordsOf(object()).audio_ops.set_volume, 0u);
}

TEST_F(MovieAudioOutTest, SpeedsBecomeThePlayersPitchInWholeUnitsAndHundredths) {
  struct Case {
    int32_t numerator, denominator;
    int32_t whole, hundredths;
  };
  const Case cases[] = {
      {2, 1, 12, 0}, {1, 2, -12, 0}, {3, 2, 7, 2}, {1001, 1000, 0, 2}, {1000, 1001, 0, -2}, {1, 1, 0, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::to_string(test.numerator) + "/" + std::to_string(test.denominator));
    int32_t whole = 0;
    int32_t hundredths = 0;
    MediaMovieSpeedPitch(test.numerator, test.denominator, &whole, &hundredths);
    EXPECT_EQ(whole, test.whole);
    EXPECT_EQ(hundredths, test.hundredths);
    const double cents = 1200.0 * std::log2(static_cast<double>(test.numerator) / test.denominator);
    EXPECT_EQ(100 * whole + hundredths, static_cast<int32_t>(std::lround(cents))) << "the nearest cent";
  }
  // Through the open output: a speed with denominator 0 is 1:1 and resets the pitch.
  Register();
  ASSERT_NE(Open(SystemStreamWriter().Pack().End().bytes()), 0u);
  GuestBuffer pitch(8);
  const uint32_t ops_speed = MovieWordsOf(object()).audio_ops.set_speed;
  ASSERT_NE(ops_speed, 0u);
  rex::GuestCall<uint32_t>(ops_speed, object(), 3, 2);
  MediaPlayerGetPitch(Out().player, pitch, pitch + 4);
  EXPECT_EQ(rex::Load<int32_t>(pitch) * 100 + rex::Load<int32_t>(pitch + 4), 702);
  EXPECT_EQ(MovieAt(object()).clock.speed_numerator, 3);
  rex::GuestCall<uint32_t>(ops_speed, object(), 5, 0);
  MediaPlayerGetPitch(Out().player, pitch, pitch + 4);
  EXPECT_EQ(rex::Load<int32_t>(pitch) * 100 + rex::Load<int32_t>(pitch + 4), 0);
  EXPECT_EQ(MovieAt(object()).clock.speed_numerator, 1);
  EXPECT_EQ(MovieAt(object()).clock.speed_denominator, 1);
}

TEST_F(MovieAudioOutTest, TheAudioStreamReachesThePlayerWhichGivesTheMoviesTime) {
  const qvr1::testing::ToolAudio native = qvr1::testing::NativeByFfmpeg(folder_, kChannels, 44100, 1.0);
  ASSERT_NO_FATAL_FAILURE(OpenAudio(native));
  const uint32_t movie = object();
  MovieAt(movie).error_hook.function = rex::GuestAddressOfFunction<&RecordAudioError>();
  EXPECT_EQ(MediaMovieGetParam(movie, kMovieParamTimeSource), 2) << "the audio output is the time source";
  DriveUntil([] { MediaServerExec(); },
             [&] {
               return Out().bytes_written == native.bytes.size() &&
                      MediaMovieGetStreamAttrA(movie, kMovieSlotSound) == 1;
             });
  EXPECT_EQ(MovieAt(movie).state, 4);
  EXPECT_EQ(Out().hold, 0) << "the hold is released once the movie starts";
  EXPECT_EQ(MediaMovieAudioOutSampleRate(movie), 44100);
  EXPECT_EQ(MovieAt(movie).sync.queue_tag, 44100) << "the header's length word was queued at its rate";
  EXPECT_EQ(MovieAt(movie).sync.queue[0], static_cast<int32_t>(native.samples.size() / kChannels));
  EXPECT_EQ(MovieWordsOf(movie).audio_counters[3], native.bytes.size()) << "all of it entered the stream buffer";
  GuestBuffer time(8);
  int32_t last = -1;
  for (int32_t pass = 0; pass < 20; ++pass) {
    MediaServerExec();
    rex::GuestCall<uint32_t>(MovieAt(movie).sync.handlers[kMovieAudioTimeSourceSlot], movie, time.address(), time + 4);
    EXPECT_GE(rex::Load<int32_t>(time), last) << "the audio time never goes back";
    last = rex::Load<int32_t>(time);
    EXPECT_EQ(rex::Load<int32_t>(time + 4), 44100);
  }
  EXPECT_TRUE(g_audio_errors.empty());
  MediaMovieLayerClose(handle_);
  EXPECT_EQ(PlayersInUse(), 0);
  EXPECT_EQ(*gMediaTimerUsers, 0);
  EXPECT_EQ(gMovieAudioResources->words[6], player_area_.address()) << "the close writes the resources back";
}

TEST_F(MovieAudioOutTest, ControlCommandsPauseResumeAndStepBesideTheHold) {
  const qvr1::testing::ToolAudio native = qvr1::testing::NativeByFfmpeg(folder_, kChannels, 44100, 1.0);
  ASSERT_NO_FATAL_FAILURE(OpenAudio(native));
  const uint32_t movie = object();
  MovieAt(movie).rate_code = 3;  // 25 pictures a second: 1764 samples of 44100 a picture
  const MovieClock& clock = MovieAt(movie).clock;
  GuestBuffer command(4);
  const auto control = [&](int32_t value) {
    rex::Store<int32_t>(command, value);
    EXPECT_EQ(MediaMovieAudioOutControl(movie, command), 0u);
  };
  // Whether the player and the clock are paused, the two always alike.
  const auto paused = [&] {
    const auto& binding = *rex::GuestPtr<MediaOutputBinding>(media::PlayerAt(Out().player).binding);
    EXPECT_EQ(rex::GuestPtr<MediaOutputVoice>(binding.voice)->paused, static_cast<uint32_t>(clock.hold));
    return clock.hold != 0;
  };

  ASSERT_EQ(MediaMovieAudioPlayerStarted(Out().player), 0u);
  const int32_t events = clock.event_count;
  control(2);
  EXPECT_EQ(Out().step_remainder, 0) << "no frame step before the player has started";
  EXPECT_EQ(clock.event_count, events);
  EXPECT_EQ(clock.hold, 1) << "the output opens held";
  DriveUntil([] { MediaServerExec(); },
             [&] { return MovieAt(movie).state == 4 && MediaMovieAudioOutSampleRate(movie) == 44100; });
  EXPECT_FALSE(paused()) << "the movie's start releases the hold";

  control(1);
  EXPECT_TRUE(paused());
  // A frame step while paused: the player skips nothing, so the picture's samples stay owed, and a free-running
  // clock moves on by them.
  MediaMovieClockSetLock(rex::GuestAddressOf(&MovieAt(movie).clock), 0);
  const int64_t before = clock.last_output.value;
  control(2);
  EXPECT_EQ(Out().step_remainder, 1764);
  EXPECT_EQ(clock.event_count, events + 1);
  EXPECT_EQ(clock.last_output.value - before, 1764 * int64_t{clock.last_output.scale} / 44100);
  control(2);
  EXPECT_EQ(Out().step_remainder, 2 * 1764);
  EXPECT_TRUE(paused());

  // A resume while the movie player holds the audio clears what the steps owe and keeps the player paused; the
  // release of the hold resumes it.
  MediaMovieAudioOutHold(movie, 1);
  control(0);
  EXPECT_EQ(Out().step_remainder, 0);
  EXPECT_TRUE(paused());
  MediaMovieAudioOutResume(movie);
  EXPECT_FALSE(paused());
  // While the movie's own pause word is 1 the release of a hold leaves the player paused, and a resume
  // command without a hold resumes it.
  MovieWordsOf(movie).pause = 1;
  MediaMovieAudioOutHold(movie, 1);
  MediaMovieAudioOutResume(movie);
  EXPECT_TRUE(paused());
  control(0);
  EXPECT_FALSE(paused());
  control(1);
  control(3);
  EXPECT_TRUE(paused()) << "another command does nothing";
  EXPECT_TRUE(g_audio_errors.empty());
  MediaMovieLayerClose(handle_);
}

}  // namespace
