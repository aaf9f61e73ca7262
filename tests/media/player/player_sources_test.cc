// Players on every kind of source go through every status to play end and
// hand on exactly the stream's samples; a looped stream restarts at its loop
// start from memory and from a file; a device that fails mid-stream ends only
// the player reading from it, with an error status.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "media/buffer/buffer_calls.h"
#include "media/buffer/stream_buffer.h"
#include "media/device/fs_device.h"
#include "media/platform_fs/platform_device.h"
#include "media/player/player_handle.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/media/native_stream.h"
#include "tests/media/player_fixture.h"
#include "tests/media/tool_audio.h"
#include "tests/support/files/stream_tunes.h"

// A platform device whose reads of one file fail after the first one, and
// which says such a failed read may not be tried again.
namespace {
uint32_t g_real_device = 0;
uint32_t g_failing_handle = 0;
int32_t g_failing_reads = 0;
uint32_t RealEntry(MediaFsEntry entry) { return media::DeviceEntry(g_real_device, entry); }
}  // namespace

uint32_t FailingDeviceOpen(uint32_t path, uint32_t mode, uint32_t access) {
  const uint32_t handle = rex::GuestCall<uint32_t>(RealEntry(kMediaFsOpen), path, mode, access);
  if (rex::ReadGuestString(path).find("bad") != std::string::npos) g_failing_handle = handle;
  return handle;
}
int32_t FailingDeviceStatus(uint32_t handle) {
  const int32_t status = rex::GuestCall<int32_t>(RealEntry(kMediaFsGetStatus), handle);
  if (handle != g_failing_handle || status != kMediaFsComplete) return status;
  return ++g_failing_reads > 1 ? kMediaFsError : status;
}
int32_t FailingDeviceControl(uint32_t handle, int32_t command, uint32_t a, uint32_t b) {
  if (handle == g_failing_handle && command == kMediaFsCanRetry) return 0;
  return rex::GuestCall<int32_t>(RealEntry(kMediaFsControl), handle, command, a, b);
}
REX_FUNC(FailingDeviceOpen);
REX_FUNC(FailingDeviceStatus);
REX_FUNC(FailingDeviceControl);
REX_GLOBAL(rex::OperationTable<kMediaFsEntryCount>, gFailingDeviceTable);

namespace {

using qvr1::testing::Recorded;
using qvr1::testing::ToolAudio;

constexpr uint32_t kChannels = 2;
constexpr uint32_t kRate = 44100;
constexpr uint32_t kBlockSamples = 32;
constexpr size_t kWaveHeaderBytes = 44;
// The largest error of a tune's sample coded in four bits, of its peak of 9,830.
constexpr int32_t kCoderError = 64;
// About the input ring of the game's stream channels' players (stereo at 48 kHz).
constexpr int32_t kGameInputSectors = 136;

class PlayerSources : public qvr1::testing::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    audio_ = qvr1::testing::NativeByFfmpeg(folder_, kChannels, kRate, 1.0);
    audio_.bytes = qvr1::testing::StepLessOne(audio_.bytes);
  }

  // A stream buffer that holds the whole stream, as a caller that feeds the player fills it.
  uint32_t FedBuffer(const std::string& bytes) {
    const auto size = static_cast<int32_t>(bytes.size() + 2048);
    const uint32_t ring = GuestCopy(std::string(static_cast<size_t>(size) + 64, '\0'));
    const uint32_t buffer = MediaSbufCreate(ring, size, 64);
    qvr1::testing::GuestBuffer chunk(8);
    media::BufferTake(buffer, 0, static_cast<int32_t>(bytes.size()), chunk);
    const uint32_t at = rex::Load<uint32_t>(chunk);
    EXPECT_EQ(rex::Load<int32_t>(chunk + 4), static_cast<int32_t>(bytes.size()));
    for (size_t i = 0; i < bytes.size(); ++i) rex::Store<uint8_t>(at + static_cast<uint32_t>(i), bytes[i]);
    media::BufferAdd(buffer, 1, chunk);
    return buffer;
  }

  // Samples of channel-interleaved `samples` from frame `from` up to frame `to`.
  static std::vector<int16_t> Frames(const std::vector<int16_t>& samples, uint32_t from, uint32_t to) {
    return {samples.begin() + from * kChannels, samples.begin() + to * kChannels};
  }

  ToolAudio audio_;
};

TEST_F(PlayerSources, EverySourceKindGoesThroughEveryStatusAndPlaysTheStream) {
  folder_.Write("music.native", audio_.bytes);
  Pack("music.afs", {"music.native"});
  StartUp(true);
  ASSERT_EQ(OpenArchive("music.afs"), kMediaArchiveOpen);
  enum Kind { kFile, kArchiveEntry, kMemory, kFeed };
  for (Kind kind : {kFile, kArchiveEntry, kMemory, kFeed}) {
    SCOPED_TRACE(kind);
    const uint32_t player = NewPlayer(kChannels);
    ASSERT_NE(player, 0u);
    RecordOutput(player);
    Recorded().frames.clear();
    qvr1::testing::GuestBuffer name("music.native");
    if (kind == kFile) MediaPlayerStartFile(player, name);
    if (kind == kArchiveEntry) MediaPlayerStartArchiveEntry(player, 3, 0);
    if (kind == kMemory) MediaPlayerStartMemory(player, GuestCopy(audio_.bytes));
    if (kind == kFeed) MediaPlayerStartFeed(player, FedBuffer(audio_.bytes));
    EXPECT_EQ(PlayToEnd(player), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(Recorded().frames == audio_.samples) << "the stream's samples, nothing else";

    qvr1::testing::GuestBuffer samples(4), rate(4);
    MediaPlayerGetTime(player, samples, rate);
    EXPECT_EQ(rex::Load<int32_t>(samples), static_cast<int32_t>(audio_.samples.size() / kChannels))
        << "the position at play end counts the stream's samples";
    EXPECT_EQ(rex::Load<int32_t>(rate), static_cast<int32_t>(kRate));
    MediaPlayerDestroy(player);
  }
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(PlayerSources, WithNoEngineAClockDrivenVoicePlaysTheStreamInRealTime) {
  const ToolAudio audio = qvr1::testing::NativeByFfmpeg(folder_, 1, 22050, 0.3);
  StartUp(false);
  const uint32_t player = NewPlayer(1);
  const auto start = std::chrono::steady_clock::now();
  MediaPlayerStartMemory(player, GuestCopy(qvr1::testing::StepLessOne(audio.bytes)));
  EXPECT_EQ(PlayToEnd(player), (std::vector<uint32_t>{1, 2, 3, 4, 5}));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(seconds, 0.9 * static_cast<double>(audio.samples.size()) / 22050) << "played at the clock's pace";
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(PlayerSources, AFedBufferPlaysChainedStreamsAcrossZeroPadding) {
  StartUp(true);
  const uint32_t player = NewPlayer(kChannels);
  RecordOutput(player);
  // The second stream starts more than 64 KiB after the first one's end marker.
  const std::string padding(66000, '\0');
  MediaPlayerStartFeed(player, FedBuffer(audio_.bytes + padding + audio_.bytes));
  EXPECT_EQ(PlayToEnd(player).back(), kMediaPlayerPlayEnd);
  std::vector<int16_t> both = audio_.samples;
  both.insert(both.end(), audio_.samples.begin(), audio_.samples.end());
  EXPECT_TRUE(Recorded().frames == both) << Recorded().frames.size() << " samples for " << both.size();
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(PlayerSources, LoopedStreamsRestartAtTheLoopStart) {
  audio_ = qvr1::testing::NativeByFfmpeg(folder_, kChannels, kRate, 2.0);
  audio_.bytes = qvr1::testing::StepLessOne(audio_.bytes);
  // A loop start at a sector boundary of the file, as the encoder pads loops of
  // streamed files, and a loop end past the sectors a file player reads before
  // it knows the header (its input ring's worth).
  uint32_t start = 1;
  while ((48 + start * 18 * kChannels) % 2048 != 0) ++start;
  const uint32_t end = 2200;
  ASSERT_LE(end * kBlockSamples, audio_.samples.size() / kChannels);
  const std::string looped = qvr1::testing::WithLoop(audio_.bytes, kChannels, start, end);
  folder_.Write("loop.native", looped);
  StartUp(true);
  std::vector<int16_t> expected = Frames(audio_.samples, 0, end * kBlockSamples);
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<int16_t> again = Frames(audio_.samples, start * kBlockSamples, end * kBlockSamples);
    expected.insert(expected.end(), again.begin(), again.end());
  }
  for (bool from_file : {false, true}) {
    SCOPED_TRACE(from_file ? "file" : "memory");
    const uint32_t player = NewPlayer(kChannels);
    RecordOutput(player);
    Recorded().frames.clear();
    qvr1::testing::GuestBuffer name("loop.native");
    from_file ? MediaPlayerStartFile(player, name) : MediaPlayerStartMemory(player, GuestCopy(looped));
    DriveUntil([] { MediaServerExec(); }, [&] { return Recorded().frames.size() >= expected.size(); });
    EXPECT_EQ(MediaPlayerGetStatus(player), kMediaPlayerPlaying);
    EXPECT_GE(media::PlayerAt(player).loop_passes, 2);
    const std::vector<int16_t> played(Recorded().frames.begin(),
                                      Recorded().frames.begin() + static_cast<ptrdiff_t>(expected.size()));
    const auto [wrong, wanted] = std::mismatch(played.begin(), played.end(), expected.begin());
    EXPECT_TRUE(wrong == played.end()) << "first difference at frame " << (wrong - played.begin()) / 2;
    MediaPlayerDestroy(player);
  }
  EXPECT_TRUE(TakeReports().empty());
}

// The test game data's music: a tune written as a native stream that loops
// over the whole tune, played from an archive entry as the game plays it, by a
// player that reads as far ahead as the game's stream channels, plays on past
// its end from its start again, the tune within the coder's error.
TEST_F(PlayerSources, TheTestGameDatasLoopingTunePlaysOnFromItsStartAgain) {
  constexpr int32_t kEntry = 1261;
  const std::vector<uint8_t> looped = qvr1::testing::StreamTuneLoopFile(kEntry);
  folder_.Write("tune.native", std::string(looped.begin(), looped.end()));
  Pack("tune.afs", {"tune.native"});
  const std::vector<uint8_t> wave = qvr1::testing::StreamTuneWaveFile(kEntry, qvr1::testing::kStreamTuneLoopSeconds);
  std::vector<int16_t> tune((wave.size() - kWaveHeaderBytes) / 2);
  for (size_t i = 0; i < tune.size(); ++i) {
    tune[i] = static_cast<int16_t>(wave[kWaveHeaderBytes + 2 * i] | wave[kWaveHeaderBytes + 2 * i + 1] << 8);
  }
  StartUp(true);
  ASSERT_EQ(OpenArchive("tune.afs"), kMediaArchiveOpen);
  const uint32_t player = NewPlayer(1, kGameInputSectors);
  RecordOutput(player);
  Recorded().frames.clear();
  MediaPlayerStartArchiveEntry(player, 3, 0);
  // The recorder keeps stereo frames: a mono player's samples are their left halves.
  const size_t passes = 2;
  DriveUntil([] { MediaServerExec(); }, [&] { return Recorded().frames.size() >= 2 * passes * tune.size(); });
  EXPECT_EQ(MediaPlayerGetStatus(player), kMediaPlayerPlaying);
  EXPECT_GE(media::PlayerAt(player).loop_passes, 1);
  int32_t worst = 0;
  size_t worst_at = 0;
  for (size_t i = 0; i < passes * tune.size(); ++i) {
    const int32_t error = std::abs(Recorded().frames[2 * i] - tune[i % tune.size()]);
    if (error > worst) std::tie(worst, worst_at) = std::pair(error, i);
  }
  EXPECT_LE(worst, kCoderError) << "at sample " << worst_at % tune.size() << " of pass " << worst_at / tune.size();
  MediaPlayerDestroy(player);
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(PlayerSources, ADeviceFailingMidStreamEndsOnlyItsPlayerWithAnError) {
  folder_.Write("good.native", audio_.bytes);
  folder_.Write("bad.native", audio_.bytes);
  StartUp(true);
  for (MediaFsDeviceEntry& device : gMediaFs->devices) {
    if (std::string(device.name) != kMediaPlatformDeviceName) continue;
    g_real_device = device.table;
    for (uint32_t entry = 0; entry < kMediaFsEntryCount; ++entry) {
      gFailingDeviceTable->slots[entry] = RealEntry(static_cast<MediaFsEntry>(entry));
    }
    rex::WriteOperationSlots(gFailingDeviceTable->slots, {rex::Operation<&FailingDeviceOpen>(kMediaFsOpen),
                                                          rex::Operation<&FailingDeviceStatus>(kMediaFsGetStatus),
                                                          rex::Operation<&FailingDeviceControl>(kMediaFsControl)});
    device.table = gFailingDeviceTable.address();
  }
  ASSERT_NE(g_real_device, 0u);
  // Small input rings, so the failing file needs a second read before its stream is decoded.
  const uint32_t good = NewPlayer(kChannels, 4);
  const uint32_t bad = NewPlayer(kChannels, 4);
  RecordOutput(good);
  qvr1::testing::GuestBuffer good_name("good.native"), bad_name("bad.native");
  MediaPlayerStartFile(good, good_name);
  MediaPlayerStartFile(bad, bad_name);
  DriveUntil([] { MediaServerExec(); }, [&] { return MediaPlayerGetStatus(bad) == kMediaPlayerError; });
  EXPECT_EQ(MediaPlayerGetErrorCode(bad), -1);
  // On a loaded machine the good stream may already have played to its end here.
  EXPECT_NE(MediaPlayerGetStatus(good), kMediaPlayerError) << "the other player goes on";
  EXPECT_EQ(PlayToEnd(good).back(), kMediaPlayerPlayEnd);
  EXPECT_EQ(MediaPlayerGetErrorCode(good), 0);
  EXPECT_EQ(MediaPlayerGetStatus(bad), kMediaPlayerError) << "an error stays until the next start or stop";
  g_failing_handle = 0;
  g_failing_reads = 0;
}

}  // namespace
