// The player's programming interface: a fresh handle, the work-area layout
// and the creations that are refused, neutral answers and reports for handle
// 0 from every operation, the pan and channel checks, and the error texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "media/base/media_player_errors.h"
#include "media/decoder/native_header.h"
#include "media/player/player_handle.h"
#include "rex/memory/guest_access.h"
#include "tests/media/player_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

// Calls the player's interface without running any playback: creation on a caller's work area,
// neutral answers for handle 0, pan limits and error texts. SetUp starts the player library, and
// CreateWithSpare builds areas whose usable room is exact to the byte, so the tests can stand
// right on the limits. Each failing call leaves a report, and TakeReports empties the list, so
// every count covers only the calls since the previous one.
class PlayerApi : public qvr1::testing::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    StartUp(false);
  }

  // Creates a player on an area whose room after the channel blocks and the
  // 292 bytes of margin and name buffer is `spare` bytes.
  uint32_t CreateWithSpare(int32_t channels, int32_t spare) {
    // The area is kept in blocks_ because the player goes on using it after this function returns.
    blocks_.push_back(std::make_unique<GuestBuffer>(0x20000));
    const uint32_t area = *blocks_.back();
    const uint32_t aligned = (area + 63) & ~63u;
    // The bytes skipped to reach a 64-byte boundary are added to the size, so `spare` is exact
    // wherever the block lies. An area at 16 past a boundary skips 48.
    const auto size = static_cast<int32_t>(aligned - area) + channels * 16576 + 292 + spare;
    return MediaPlayerCreate(channels, area, size);
  }
};

TEST_F(PlayerApi, AFreshHandleAndItsWorkArea) {
  // Of 4196 spare bytes, two sectors of 2048 become the input area and 100 stay unused.
  const uint32_t player = CreateWithSpare(2, 4096 + 100);
  ASSERT_NE(player, 0u);
  const MediaPlayerHandle& record = media::PlayerAt(player);
  EXPECT_EQ(MediaPlayerGetStatus(player), kMediaPlayerIdle);
  EXPECT_EQ(MediaPlayerGetVolume(player), 0);
  EXPECT_EQ(MediaPlayerGetPan(player, 0), kMediaPanAutomatic);
  EXPECT_EQ(MediaPlayerGetPan(player, 1), kMediaPanAutomatic);
  EXPECT_EQ(MediaPlayerGetErrorCode(player), 0);
  EXPECT_EQ(record.loop_enable, 1);
  EXPECT_EQ(record.user_flag, 1);
  EXPECT_EQ(record.input_size, 4096) << "whole sectors";
  EXPECT_EQ(record.input_sectors, 2);
  EXPECT_EQ(record.channel_area % 64, 0u);
  EXPECT_EQ(record.input_area, record.channel_area + 2 * 16576);
  // The 36 bytes come out of the 292, which leaves 256 for the name.
  EXPECT_EQ(record.name_buffer, record.input_area + 4096 + 36);
  EXPECT_EQ(record.ticks_per_second, 60);
  EXPECT_EQ(MediaPlayerGetChannelCount(player), 0) << "no header yet";

  qvr1::testing::GuestBuffer name("music.native");
  MediaPlayerStartFile(player, name);
  // The start only notes the name and marks the open as pending. The file need not exist, and the
  // stop takes the player back to idle before anything tries to open it.
  EXPECT_EQ(MediaPlayerGetStatus(player), kMediaPlayerStarting);
  EXPECT_EQ(record.source_kind, kMediaSourceFile);
  EXPECT_EQ(record.open_pending, 1);
  EXPECT_EQ(rex::ReadGuestString(record.open_name), "music.native");
  MediaPlayerStop(player);
  EXPECT_EQ(MediaPlayerGetStatus(player), kMediaPlayerIdle);
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(PlayerApi, InputAreasOfWholeSectorsAndRefusedCreations) {
  struct Case {
    int32_t channels;
    int32_t spare;
    int32_t input_size;  // -1: refused
  };
  // Less than one sector of spare room gives a player with an input area of 0, which is still
  // accepted; only a negative spare or a bad channel count is refused.
  const Case cases[] = {
      {1, 2047, 0},   {1, 2048, 2048},
      {2, 0, 0},      {1, -1, -1},      // too small by one byte: refused, never laid out past the area
      {2, -2047, -1}, {3, 100000, -1},  // two channel slots at most
      {0, 4096, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.channels << " channels, spare " << c.spare);
    const uint32_t player = CreateWithSpare(c.channels, c.spare);
    if (c.input_size < 0) {
      EXPECT_EQ(player, 0u);
      EXPECT_EQ(TakeReports().size(), 1u);
      // A refused creation has no record to read and nothing to destroy.
      continue;
    }
    ASSERT_NE(player, 0u);
    EXPECT_EQ(media::PlayerAt(player).input_size, c.input_size);
    MediaPlayerDestroy(player);
  }
  // No area at all, and a negative size on an area that is itself usable.
  EXPECT_EQ(MediaPlayerCreate(1, 0, 100000), 0u);
  EXPECT_EQ(MediaPlayerCreate(1, *blocks_.back(), -1), 0u);
  EXPECT_EQ(TakeReports().size(), 2u);

  std::vector<uint32_t> players;
  // The loop above destroyed its players, so every record is free and exactly kMediaPlayerCount
  // creations must succeed.
  for (int i = 0; i < kMediaPlayerCount; ++i) players.push_back(CreateWithSpare(1, 2048));
  EXPECT_EQ(std::count(players.begin(), players.end(), 0u), 0);
  EXPECT_EQ(CreateWithSpare(1, 2048), 0u) << "the 33rd player";
  EXPECT_EQ(TakeReports().size(), 1u);
  MediaPlayerDestroyAll();
  EXPECT_NE(CreateWithSpare(1, 2048), 0u) << "every record is free again";
}

TEST_F(PlayerApi, HandleZeroIsAnsweredNeutrallyAndReportedByEveryOperation) {
  EXPECT_EQ(MediaPlayerGetStatus(0), 255u);
  EXPECT_EQ(MediaPlayerGetErrorCode(0), -1);
  EXPECT_EQ(MediaPlayerGetVolume(0), 0);
  EXPECT_EQ(MediaPlayerGetPan(0, 0), 0);
  EXPECT_EQ(MediaPlayerGetChannelCount(0), -1);
  EXPECT_EQ(MediaPlayerGetSampleRate(0), -1);
  EXPECT_EQ(MediaPlayerGetExtContext(0), 0u);
  // Seven queries, one report each.
  EXPECT_EQ(TakeReports().size(), 7u);

  GuestBuffer name("x"), words(8);
  // The operations are kept as a list so that each is counted alone and a wrong count names its
  // index. The two words serve as the output places for time and pitch.
  const std::vector<std::function<void()>> operations = {
      [] { MediaPlayerDestroy(0); },
      [&] { MediaPlayerStartFile(0, name); },
      [] { MediaPlayerStartArchiveEntry(0, 3, 0); },
      [&] { MediaPlayerStartMemory(0, name); },
      [&] { MediaPlayerStartFeed(0, name); },
      [] { MediaPlayerStop(0); },
      [&] { MediaPlayerGetTime(0, words, words + 4); },
      [] { MediaPlayerSetVolume(0, -999); },
      [] { MediaPlayerSetPan(0, 0, 3); },
      [] { MediaPlayerSetPitch(0, 1, 2); },
      [&] { MediaPlayerGetPitch(0, words, words + 4); },
      [] { MediaPlayerPause(0, 1); },
      [] { MediaPlayerSetTicks(0, 30); },
      [] { MediaPlayerSetUserFlag(0, 0); },
      [] { MediaPlayerSetHeaderCallback(0, 0, 0); },
      [] { MediaPlayerSetCodecNative(0); },
      [] { MediaPlayerResyncTime(0); },
  };
  for (size_t i = 0; i < operations.size(); ++i) {
    operations[i]();
    EXPECT_EQ(TakeReports().size(), 1u) << "operation " << i;
  }
}

TEST_F(PlayerApi, PansAreClampedAndChannelsChecked) {
  const uint32_t mono = CreateWithSpare(1, 4096);
  // Pans are held between -15 and 15, so 20 becomes 15 and -16 becomes -15. The value -128 lies
  // outside that range and is kept as it is.
  MediaPlayerSetPan(mono, 0, 20);
  EXPECT_EQ(MediaPlayerGetPan(mono, 0), 15);
  MediaPlayerSetPan(mono, 0, -16);
  EXPECT_EQ(MediaPlayerGetPan(mono, 0), -15);
  MediaPlayerSetPan(mono, 0, -128);
  EXPECT_EQ(MediaPlayerGetPan(mono, 0), -128);
  EXPECT_TRUE(TakeReports().empty());

  // There are two pan words whatever the channel count, so index 1 can be stored for a mono
  // player, but the set reports it.
  MediaPlayerSetPan(mono, 1, 5);
  EXPECT_EQ(MediaPlayerGetPan(mono, 1), 5) << "stored, but the player has no channel 1";
  EXPECT_EQ(TakeReports().size(), 1u) << "the set reports; the get answers";
  MediaPlayerSetPan(mono, 2, 5);
  EXPECT_EQ(MediaPlayerGetPan(mono, 2), 0) << "outside the two pan words";
  EXPECT_EQ(MediaPlayerGetPan(mono, -1), 0);
  // The set and the get for channel 2 report, and so does the get for channel -1.
  EXPECT_EQ(TakeReports().size(), 3u);
}

TEST_F(PlayerApi, ErrorTextsAreBoundedAndPassedOnAsText) {
  MediaPlayerError(GuestBuffer(std::string(300, 'a')));
  const std::vector<std::string> long_text = TakeReports();
  ASSERT_EQ(long_text.size(), 1u);
  // Finding 255 letters in a row but not 256 shows that the text of 300 is cut at exactly 255
  // characters.
  EXPECT_NE(long_text[0].find(std::string(255, 'a')), std::string::npos);
  EXPECT_EQ(long_text[0].find(std::string(256, 'a')), std::string::npos);

  MediaPlayerErrorDetail(GuestBuffer("abc"), GuestBuffer("def"));
  // Used as a format string, these would be taken for conversions with no arguments behind them;
  // the text must arrive unchanged.
  MediaPlayerError(GuestBuffer("100%s %d %n"));
  const std::vector<std::string> texts = TakeReports();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("abcdef"), std::string::npos);
  EXPECT_NE(texts[1].find("100%s %d %n"), std::string::npos);

  GuestBuffer offset(4);
  // The search looks for the bytes 0x80, 0. The pair at offset 2 is found and the one at offset 1
  // is not, and a lone 0x80 at the end is no match.
  struct Case {
    std::vector<uint8_t> bytes;
    int32_t result;
    uint32_t offset;
  } cases[] = {{{0, 0, 0x80, 0}, 0, 2},
               {{0, 0x80, 0}, -1, 0},
               {{0x80}, -1, 0},
               {{0x80, 0}, 0, 0},
               {std::vector<uint8_t>(70000, 0), -1, 0},
               {std::vector<uint8_t>(70000, 0), 0, 66000}};
  // 66000 is more than 16 bits can hold, so an offset cut to 16 bits would come back as 464.
  cases[5].bytes[66000] = 0x80;  // a next stream 64 KiB or more into the data is found where it is
  for (const Case& c : cases) {
    GuestBuffer region(static_cast<uint32_t>(c.bytes.size()));
    for (size_t i = 0; i < c.bytes.size(); ++i) rex::Store<uint8_t>(region + static_cast<uint32_t>(i), c.bytes[i]);
    EXPECT_EQ(MediaAudioFindHeader(region, static_cast<int32_t>(c.bytes.size()), offset), c.result);
    // The offset word is shared by all rows, so the 0 expected after a miss shows that a miss
    // writes it too, over the 2 from the first row.
    EXPECT_EQ(rex::Load<uint32_t>(offset), c.offset);
  }
}

}  // namespace
