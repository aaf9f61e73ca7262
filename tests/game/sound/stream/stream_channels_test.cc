// The stream channels over real media players (the media library started
// without server threads and without an audio engine): channel picking and
// reuse, levels from volumes, a stream played to its end from a game file,
// the playback-controller notification, and the refused requests.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>

#include "game/core/memory/mem_heap.h"
#include "game/platform/system/notify_listener.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/loader_records.h"
#include "game/sound/stream_channels.h"
#include "media/movie/movie_object.h"
#include "media/movie/movie_players.h"
#include "media/player/player_handle.h"
#include "media/server/media_server.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/memory.h"
#include "sdk/sys/notifications.h"
#include "tests/media/player_fixture.h"
#include "tests/media/tool_audio.h"
#include "tests/support/host/log_capture.h"

namespace {

constexpr uint32_t kChannels = 4;
constexpr uint32_t kHeapBytes = 4 << 20;
constexpr uint32_t kWorkAreaBytes = 307684;  // a stereo 48 kHz channel with 4 buffers

// Runs four stereo channels on a global heap of their own, so that each test can also be held to
// freeing what the channels allocated.
class StreamChannelsTest : public qvr1::testing::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    heap_ = sdk::sys::SysVirtualAlloc(0, kHeapBytes, 0, 0);
    // The heap has to exist before anything below allocates from it, and the data root has to be
    // set before a game name is opened.
    MemHeapConstruct(gGlobalHeap.address());
    MemGlobalHeapCreate(heap_, kHeapBytes, 0);
    StartUp(false);
    gLoader->data_root = root_;  // game names "dvd:\..." open below the test folder
    // Counted after the start-up and before the channels are made, so the blocks of
    // StreamChannelsInit are the ones the shutdown has to give back.
    baseline_blocks_ = gGlobalHeap->allocation_count;
    rex::GuestLocal<std::array<StreamChannelFormat, kChannels>> formats;
    formats->fill({2, 48000});
    StreamChannelsInit(kChannels, 4, formats.address());
    data_ = GuestCopy(std::string(64, 'x'));
  }
  void TearDown() override {
    // The listener is a block of the same global heap, so it has to go before the blocks are
    // counted.
    if (listener_ != 0) {
      NotifyListenerDestroy(listener_);
      MemHeapFree(listener_);
    }
    // A test may already have shut the channels down itself, so this call also relies on a second
    // shutdown being harmless.
    StreamChannelsShutdown();
    EXPECT_EQ(gGlobalHeap->allocation_count, baseline_blocks_) << "the shutdown frees every block";
    PlayerTest::TearDown();
    // The heap's memory goes last, once the base fixture has finished with whatever still lies in
    // it.
    sdk::sys::SysVirtualFree(heap_, 0, 0);
  }

  static StreamChannel& Channel(int32_t c) { return rex::GuestPtr<StreamChannel>(*gStreamChannels)[c]; }
  // The level the player really has, in tenths of a decibel, as opposed to the requested volume
  // kept in the channel.
  static int32_t PlayerLevel(int32_t c) { return MediaPlayerGetVolume(Channel(c).player); }
  // The channel numbers from the least to the most recently used, one byte each; the front is what
  // kStreamReuseOldest takes.
  static std::array<uint8_t, kChannels> UseOrder() {
    std::array<uint8_t, kChannels> order{};
    for (uint32_t i = 0; i < kChannels; ++i) order[i] = rex::Load<uint8_t>(*gStreamUseOrder + i);
    return order;
  }
  // A listener in the system object that has taken one playback-controller notification.
  void Notify(uint32_t parameter) {
    // Made on the first call and kept for later ones; TearDown destroys it.
    if (listener_ == 0) {
      listener_ = MemAlloc(sizeof(NotifyListener));
      NotifyListenerInit(listener_);
      NotifyListenerCreate(listener_);
      rex::GuestPtr<SharedRef>(SystemComponentRef(gSystem.address(), kSystemListener))->object = listener_;
    }
    // The order matters: the notification is posted, the poll takes it into the listener, and only
    // then can the update act on it. Parameter 0 mutes and 1 brings the sound back.
    sdk::sys::PostNotification(sdk::sys::kNotifyAreaMusicPlayer, kPlaybackControllerChanged, parameter);
    NotifyListenerPoll(listener_);
    StreamChannelsUpdate();
  }

  uint32_t heap_ = 0;
  uint32_t baseline_blocks_ = 0;
  uint32_t data_ = 0;
  uint32_t listener_ = 0;
};

TEST_F(StreamChannelsTest, StartUpMakesOnePlayerPerChannelOnItsWorkArea) {
  for (int32_t c = 0; c < static_cast<int32_t>(kChannels); ++c) {
    EXPECT_NE(Channel(c).player, 0u) << c;
    // The capacity of two comes from the stereo format handed to StreamChannelsInit.
    EXPECT_EQ(rex::GuestPtr<MediaPlayerHandle>(Channel(c).player)->channel_capacity, 2) << c;
    // gStreamWorkAreas leads to an array of 4-byte guest addresses, one per channel.
    EXPECT_EQ(MemBlockRequestedSize(rex::Load<uint32_t>(*gStreamWorkAreas + 4 * c)), kWorkAreaBytes) << c;
    EXPECT_EQ(PlayerLevel(c), 0) << c;
  }
  EXPECT_EQ(UseOrder(), (std::array<uint8_t, kChannels>{0, 1, 2, 3}));
  // Asked of every channel, both queries mean "all of them": one channel in another state is
  // enough for 0.
  EXPECT_EQ(StreamIsStopped(kStreamEveryChannel), 1);
  EXPECT_EQ(StreamIsPlaying(kStreamEveryChannel), 0);

  StreamChannelsShutdown();
  EXPECT_EQ(gGlobalHeap->allocation_count, baseline_blocks_);
  qvr1::testing::LogCapture log;
  StreamStop(kStreamEveryChannel);  // after the shutdown there is no channel left to touch
  StreamSetVolume(kStreamEveryChannel, 0.5f);
  EXPECT_EQ(StreamPlayMemory(kStreamEveryChannel, data_, kStreamReuseOldest), kStreamNoChannel);
  // With no channels at all, requests are dropped silently; a wrong channel number among existing
  // channels is logged instead.
  EXPECT_TRUE(log.messages().empty());
}

TEST_F(StreamChannelsTest, VolumesBecomePlayerLevels) {
  struct Case {
    float master, volume;
    int32_t level;
  };
  // The level is 200 * log10(master * volume), limited to -999 below. 0.5 gives -60.2 and so -60;
  // 0.5 x 0.5 gives -120. 0.00001 would be -1000 and is held at -999, while 0.0000101 reaches -999
  // by itself at about -999.1. Zero has no logarithm and counts as silence.
  const Case cases[] = {{1.0f, 1.0f, 0},    {1.0f, 0.5f, -60},  {1.0f, 0.1f, -200},
                        {1.0f, 2.0f, 60},   {0.5f, 0.5f, -120}, {1.0f, 0.00001f, -999},
                        {1.0f, 0.0f, -999}, {0.0f, 1.0f, -999}, {1.0f, 0.0000101f, -999}};
  for (const Case& c : cases) {
    StreamSetMasterVolume(c.master);
    StreamSetVolume(1, c.volume);
    EXPECT_EQ(PlayerLevel(1), c.level) << c.master << " x " << c.volume;
    EXPECT_EQ(Channel(1).volume, c.volume);
  }
  // The master volume does reach channel 0, but the last case leaves it at 1.0, which gives level
  // 0 again.
  EXPECT_EQ(PlayerLevel(0), 0) << "one channel's volume leaves the others";

  // A level is passed on only when it changes: a player level set behind the channels' back stays.
  StreamSetMasterVolume(1.0f);
  StreamSetVolume(kStreamEveryChannel, 0.5f);
  // The 7 is a marker: it lasts until the channel code really calls the player again.
  MediaPlayerSetVolume(Channel(2).player, 7);
  // 200 * log10(0.501) is -60.03, the level the channel already has, so the player is not called;
  // the new volume is stored all the same.
  StreamSetVolume(2, 0.501f);  // still -60
  StreamSetMasterVolume(1.0f);
  EXPECT_EQ(PlayerLevel(2), 7);
  EXPECT_EQ(Channel(2).volume, 0.501f);
  // 0.5 x 0.501 gives -120, a real change, which overwrites the marker.
  StreamSetMasterVolume(0.5f);
  EXPECT_EQ(PlayerLevel(2), -120);
  EXPECT_EQ(PlayerLevel(3), -120);
}

TEST_F(StreamChannelsTest, PlaysTakeFreeChannelsThenFollowThePolicy) {
  // With every channel free, plays are handed out in use order, here 0 to 3.
  for (int32_t c = 0; c < static_cast<int32_t>(kChannels); ++c) {
    EXPECT_EQ(StreamPlayMemory(kStreamEveryChannel, data_, kStreamGiveUp), c);
  }
  EXPECT_EQ(StreamIsStopped(kStreamEveryChannel), 0);
  EXPECT_EQ(StreamPlayMemory(kStreamEveryChannel, data_, kStreamGiveUp), kStreamNoChannel);
  // Channel 0 was started first, so it is reused and moves to the back of the order.
  EXPECT_EQ(StreamPlayMemory(kStreamEveryChannel, data_, kStreamReuseOldest), 0);
  EXPECT_EQ(UseOrder(), (std::array<uint8_t, kChannels>{1, 2, 3, 0}));
  EXPECT_EQ(StreamPlayMemory(kStreamEveryChannel, data_, kStreamReuseOldest), 1);
  // A channel number as the policy names the channel to take over when none is free. The order was
  // 2, 3, 0, 1 before this; 3 moves to the back.
  EXPECT_EQ(StreamPlayMemory(kStreamEveryChannel, data_, 3), 3);
  EXPECT_EQ(UseOrder(), (std::array<uint8_t, kChannels>{2, 0, 1, 3}));
  EXPECT_EQ(StreamPlayMemory(2, data_, kStreamGiveUp), kStreamNoChannel) << "a busy channel is kept";
  // The policy applies to a named channel too: kStreamReuseOldest restarts that very channel, not
  // the one at the front of the order.
  EXPECT_EQ(StreamPlayMemory(2, data_, kStreamReuseOldest), 2);

  StreamStop(1);
  EXPECT_EQ(StreamIsStopped(1), 1);
  EXPECT_EQ(StreamFindFreeChannel(), 1);
  EXPECT_EQ(StreamPlayMemory(kStreamEveryChannel, data_, kStreamGiveUp), 1);
  StreamStop(kStreamEveryChannel);
  EXPECT_EQ(StreamIsStopped(kStreamEveryChannel), 1);

  // One channel is started so that the reset has something to stop as well as an order to restore.
  StreamPlayMemory(kStreamEveryChannel, data_, kStreamGiveUp);
  StreamChannelsReset();
  EXPECT_EQ(StreamIsStopped(kStreamEveryChannel), 1);
  EXPECT_EQ(UseOrder(), (std::array<uint8_t, kChannels>{0, 1, 2, 3}));
}

TEST_F(StreamChannelsTest, AGameFileStreamPlaysToItsEnd) {
  // A tenth of a second of sound, short enough for the test to drive it through to its end.
  folder_.Write("music.wav", qvr1::testing::PcmBySox(folder_, "wav", "-e signed -b 16", 2, 48000, 0.1).bytes);
  qvr1::testing::GuestBuffer name("dvd:\\music.wav");
  const int32_t c = StreamPlayFileByName(kStreamEveryChannel, name, kStreamGiveUp);
  ASSERT_EQ(c, 0);
  // There are no server threads, so nothing advances unless the test runs the media server itself.
  DriveUntil([] { MediaServerExec(); }, [&] { return StreamIsPlaying(c) == 1; });
  EXPECT_EQ(StreamIsPlaying(kStreamEveryChannel), 0) << "the other channels do not play";
  DriveUntil([] { MediaServerExec(); }, [&] { return StreamIsStopped(c) == 1; });
  // Play end is a status of its own, yet it counts as stopped for StreamIsStopped and for the
  // search for a free channel.
  EXPECT_EQ(Channel(c).status, kMediaPlayerPlayEnd);
  EXPECT_EQ(StreamFindFreeChannel(), c) << "a channel at play end is free again";
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(StreamChannelsTest, ThePlaybackNotificationMutesTheMusicChannelAndTheMovieSound) {
  StreamSetVolume(kStreamEveryChannel, 0.5f);
  (*gMoviePlayers)[0] = {0, 0.25f};
  Notify(0);
  EXPECT_EQ(PlayerLevel(0), kStreamSilentLevel);
  EXPECT_EQ(Channel(0).volume, 0.5f) << "the requested volume is kept";
  EXPECT_EQ(PlayerLevel(1), -60) << "the other channels do not follow";
  EXPECT_EQ(*gMovieVolumeLevel, 0);
  // A volume set while muted is not heard at once; channel 0 stays silent until the next
  // notification.
  StreamSetVolume(0, 0.8f);
  EXPECT_EQ(PlayerLevel(0), kStreamSilentLevel);

  StreamChannelsReset();
  EXPECT_EQ(PlayerLevel(0), kStreamSilentLevel) << "a reset keeps the music channel muted";
  EXPECT_EQ(PlayerLevel(1), 0);
  Notify(1);
  // Level 0 rather than the -19 of volume 0.8: the reset put the requested volume back to 1.0 even
  // while the channel was muted.
  EXPECT_EQ(PlayerLevel(0), 0);
  EXPECT_EQ(*gMovieVolumeLevel, 1);

  // A movie record with a handle passes the level to the movie player, which refuses a handle that is not open.
  qvr1::testing::GuestBuffer closed(kMovieObjectSize);
  (*gMoviePlayers)[0].handle = closed.address();
  // The volume is stored in the record although the player refuses the handle; the refusal shows
  // only as the one report below.
  MovieSetVolume(-1, 0.5f);
  EXPECT_EQ((*gMoviePlayers)[0].volume, 0.5f);
  const std::vector<std::string> reports = TakeReports();
  ASSERT_EQ(reports.size(), 1u);
  char expected[96];
  std::snprintf(expected, sizeof(expected), "media movie set volume: 0x%08X is no open movie handle (level -60)",
                closed.address());
  EXPECT_EQ(reports[0], expected);
  (*gMoviePlayers)[0].handle = 0;
}

TEST_F(StreamChannelsTest, RequestsForChannelsOrNamesThatDoNotExistChangeNothing) {
  // All channels are made busy and then one is freed, so a refused request that went too far would
  // be seen starting channel 2.
  for (uint32_t c = 0; c < kChannels; ++c) StreamPlayMemory(kStreamEveryChannel, data_, kStreamGiveUp);
  StreamStop(2);
  qvr1::testing::LogCapture log;
  qvr1::testing::GuestBuffer bare("music.wav");
  EXPECT_EQ(StreamPlayFileByName(kStreamEveryChannel, bare, kStreamReuseOldest), kStreamNoChannel);
  EXPECT_TRUE(log.Contains("StreamPlayFileByName: \"music.wav\" does not start with \"dvd:\\\""));
  // The refused path is logged with "hdd:\" in place of "dvd:\", so the length is judged after the
  // device name has been replaced.
  qvr1::testing::GuestBuffer long_name("dvd:\\" + std::string(251, 'a'));  // a path of 256 characters
  EXPECT_EQ(StreamPlayFileByName(kStreamEveryChannel, long_name, kStreamReuseOldest), kStreamNoChannel);
  EXPECT_TRUE(log.ContainsPrefix("StreamPlayFileByName: the path \"hdd:\\aaa"));
  EXPECT_EQ(StreamPlay(kStreamEveryChannel, 0x10005, kStreamGiveUp), kStreamArchiveClosed);
  EXPECT_EQ(StreamIsStopped(2), 1) << "archive 1 is not open";

  // With channel 2 busy again no channel is free, so the policy 7 below is really consulted, and
  // refused as a channel number.
  StreamPlayMemory(2, data_, kStreamGiveUp);
  const std::array<uint8_t, kChannels> order = UseOrder();
  EXPECT_EQ(StreamPlayMemory(4, data_, kStreamReuseOldest), kStreamNoChannel);
  EXPECT_EQ(StreamPlayMemory(kStreamEveryChannel, data_, 7), kStreamNoChannel);
  // Negative numbers other than the one for every channel are refused just like those past the
  // end.
  EXPECT_EQ(StreamRefreshStatus(-2), kMediaPlayerNoHandle);
  StreamSetVolume(4, 0.5f);
  StreamStop(9);
  StreamPause(-3, 1);
  MovieSetVolume(1, 0.5f);
  EXPECT_EQ(UseOrder(), order);
  // A channel that does not exist is neither playing nor stopped, so one answer cannot be derived
  // by negating the other.
  EXPECT_EQ(StreamIsPlaying(4), 0);
  EXPECT_EQ(StreamIsStopped(4), 0);
  EXPECT_TRUE(log.Contains("StreamPlayMemory: there is no stream channel 4 (4 channels)"));
  EXPECT_TRUE(log.Contains("StreamPlayMemory: there is no stream channel 7 (4 channels)"));
  EXPECT_TRUE(log.Contains("StreamSetVolume: there is no stream channel 4 (4 channels)"));
  EXPECT_TRUE(log.Contains("StreamStop: there is no stream channel 9 (4 channels)"));
  EXPECT_TRUE(log.Contains("StreamPause: there is no stream channel -3 (4 channels)"));
  EXPECT_TRUE(log.Contains("MovieSetVolume: there is no movie record 1"));
  EXPECT_EQ(StreamIsStopped(kStreamEveryChannel), 0) << "every channel still plays";
  for (int32_t c = 0; c < static_cast<int32_t>(kChannels); ++c) EXPECT_EQ(PlayerLevel(c), 0) << c;
}

}  // namespace
