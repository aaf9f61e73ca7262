// The stream queue on the real stream channels: entries of a sound archive
// written at test time (native audio that ffmpeg makes) start one after
// another, each in the tenth frame in which the channel reports the previous one
// over, at the game state's volume for the channel as it is at each start; an
// entry whose stream fails counts as played; a stop silences the channel and
// lets the next entry start at once; a full queue refuses another entry.
#include "game/frontend/widgets/stream_queue.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "game/core/tasks/task_manager.h"
#include "game/scene/flow/records/game_state.h"
#include "game/sound/stream_channels.h"
#include "media/player/player_handle.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/services/loader_rig.h"
#include "tests/media/tool_audio.h"
#include "tests/rex/filesystem/temp_folder.h"
#include "tests/support/guest/drive_until.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"

namespace {

constexpr int32_t kChannels = 2;
constexpr int kWait = 10;
constexpr uint32_t kEmptyEntry = 4;    // no bytes
constexpr uint32_t kGarbageEntry = 5;  // no stream's format

class StreamQueueTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    rig_.Start();
    TaskSystemInit(16, 64);
    rex::GuestLocal<std::array<StreamChannelFormat, kChannels>> formats;
    formats->fill({2, 48000});
    StreamChannelsInit(kChannels, 4, formats.address());
    const qvr1::testing::TempFolder tools;
    const std::string audio = qvr1::testing::NativeByFfmpeg(tools, 2, 48000, 0.2).bytes;
    const std::vector<uint8_t> entry(audio.begin(), audio.end());
    std::vector<uint8_t> garbage(4096);
    for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 37 + 11);
    rig_.OpenArchive(1, "sound.afs", {entry, entry, entry, entry, {}, garbage});
    GameSettings& settings = gGameState->settings;
    settings.volumes[0] = 0.75f;  // music
    settings.volumes[2] = 0.5f;   // voice
  }
  void TearDown() override {
    StreamChannelsShutdown();
    rig_.Stop();
    sdk::crt::free(gTaskList->records);
    sdk::crt::free(gTaskList->free_ring);
    GuestTest::TearDown();
  }

  static const StreamChannel& Channel(int32_t c) { return rex::GuestPtr<StreamChannel>(*gStreamChannels)[c]; }
  // Idle, at the play end, or failed, which the queue takes for an end.
  static bool Over(int32_t status) {
    return status == kMediaPlayerIdle || status == kMediaPlayerPlayEnd || status == kMediaPlayerError;
  }

  // One frame: the task pass, then the media and the loader; the channel's
  // status as the queue read it in the pass (its refresh is the last one).
  static int32_t Frame(int32_t channel) {
    TaskRunAll();
    const int32_t status = Channel(channel).status;
    qvr1::testing::LoaderRig::Frame();
    return status;
  }
  // Runs frames until the queue has started one more entry; the frames since
  // the call in which the queue saw the channel's stream over.
  static int FramesOverUntilStart(uint32_t queue, int32_t channel) {
    const int32_t before = StreamQueueCount(queue);
    int over = 0;
    qvr1::testing::DriveUntil(
        [&] {
          const int32_t status = Frame(channel);
          over += StreamQueueCount(queue) < before || Over(status) ? 1 : 0;
        },
        [&] { return StreamQueueCount(queue) < before; }, "the queue's next start");
    return over;
  }

  qvr1::testing::LoaderRig rig_;
};

TEST_F(StreamQueueTest, EntriesStartTenFramesApartAtTheVolumeOfTheirStart) {
  struct Case {
    int32_t channel;
    int volume_setting;  // the setting the channel follows
  };
  for (const Case c : {Case{1, 2}, Case{0, 0}}) {
    SCOPED_TRACE(c.channel);
    const uint32_t queue = StreamQueueStart(c.channel, 0x16100);
    ASSERT_NE(queue, 0u);
    EXPECT_EQ(rex::GuestPtr<TaskRecord>(queue)->priority, 0x6100u);
    for (int f = 0; f < 3; ++f) EXPECT_EQ(Frame(c.channel), kMediaPlayerIdle) << "an empty queue plays nothing";

    for (uint32_t entry : {0x10001u, 0x2u, 0x3u}) StreamQueuePush(queue, entry);
    EXPECT_EQ(StreamQueueCount(queue), 3);
    const std::array<float, 3> volumes = {0.25f, 0.5f, 1.0f};
    std::vector<int> over;
    for (float volume : volumes) {
      gGameState->settings.volumes[c.volume_setting] = volume;
      over.push_back(FramesOverUntilStart(queue, c.channel));
      EXPECT_EQ(Channel(c.channel).volume, volume) << "read at the start";
    }
    EXPECT_EQ(over, (std::vector<int>{1, kWait, kWait}))
        << "the first at once, each next in the tenth frame its channel is over";
    EXPECT_EQ(StreamQueueCount(queue), 0);
    qvr1::testing::DriveUntil([&] { Frame(c.channel); }, [&] { return StreamQueueState(queue) == kMediaPlayerPlayEnd; },
                              "the last entry's end");
    TaskKill(queue);
    TaskRunAll();
  }
}

TEST_F(StreamQueueTest, AStopSilencesTheChannelAndTheNextEntryStartsWithoutTheWait) {
  const uint32_t queue = StreamQueueStart(1, 0x6100);
  StreamQueuePush(queue, 0);
  StreamQueuePush(queue, 1);
  EXPECT_EQ(FramesOverUntilStart(queue, 1), 1);
  qvr1::testing::DriveUntil([] { Frame(1); }, [&] { return !Over(StreamQueueState(queue)); }, "the entry's playing");
  StreamQueuePush(queue, 2);
  EXPECT_FALSE(Over(Frame(1))) << "a playing stream is left alone";
  EXPECT_EQ(StreamQueueCount(queue), 2);

  StreamQueueStop(queue);
  EXPECT_EQ(StreamQueueState(queue), kMediaPlayerIdle);
  EXPECT_EQ(StreamQueueCount(queue), 0);
  StreamQueuePush(queue, 3);
  EXPECT_EQ(FramesOverUntilStart(queue, 1), 1) << "no wait after a stop";
}

// An entry whose stream cannot play (no bytes, or no stream's format) counts as played to its end: the next starts in
// the tenth frame after its failure, and the failure is logged once, by the entry; the queue's state tells it.
TEST_F(StreamQueueTest, AnEntryWhoseStreamFailsCountsAsPlayedToItsEnd) {
  const uint32_t queue = StreamQueueStart(1, 0x6100);
  for (uint32_t entry : {kEmptyEntry, 0u, kGarbageEntry}) StreamQueuePush(queue, entry);
  qvr1::testing::LogCapture log;
  std::vector<int> over;
  for (int i = 0; i < 3; ++i) over.push_back(FramesOverUntilStart(queue, 1));
  EXPECT_EQ(over, (std::vector<int>{1, kWait, kWait}));
  qvr1::testing::DriveUntil([&] { Frame(1); }, [&] { return StreamQueueState(queue) == kMediaPlayerError; },
                            "the last entry's failure");
  EXPECT_EQ(StreamQueueFailed(queue), 1);
  for (int f = 0; f < kWait; ++f) Frame(1);
  for (const uint32_t entry : {kEmptyEntry, kGarbageEntry}) {
    EXPECT_EQ(log.Count(fmt::format("StreamFailed: entry {} of the stream archive, on channel 1, failed; what waits on "
                                    "it goes on without it",
                                    entry)),
              1u)
        << ::testing::PrintToString(log.messages());
  }
}

TEST_F(StreamQueueTest, AFullQueueRefusesAnotherEntry) {
  const uint32_t queue = StreamQueueStart(1, 0x6100);
  const uint32_t next = rex::GuestPtr<TaskRecord>(queue)->next;
  const std::vector<uint8_t> neighbour(rex::GuestPtr<uint8_t>(queue + 128), rex::GuestPtr<uint8_t>(queue + 144));
  for (uint32_t e = 0; e < 38; ++e) StreamQueuePush(queue, e);
  qvr1::testing::LogCapture log;
  StreamQueuePush(queue, 38);
  EXPECT_EQ(StreamQueueCount(queue), 38);
  EXPECT_TRUE(log.ContainsPrefix("StreamQueuePush: the queue of channel 1 is full"));
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(queue)->next, next);
  EXPECT_EQ(std::vector<uint8_t>(rex::GuestPtr<uint8_t>(queue + 128), rex::GuestPtr<uint8_t>(queue + 144)), neighbour)
      << "the bytes behind the task's user area are untouched";
}

}  // namespace
