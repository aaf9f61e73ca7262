// The sound page's preview sound over the real stream channels and media
// players (the media library without server threads, the audio engine
// stand-in, channel 1's source voice recorded): a step of the effect volume
// plays file 1699, a native file that ffmpeg encoded, in memory on stream
// channel 1, and the channel hands on exactly ffmpeg's own decoding of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/frontend/options/pages/sound_page.h"
#include "game/frontend/options/shared/big_menu_work.h"
#include "game/scene/flow/records/game_state.h"
#include "game/services/input/pads.h"
#include "game/sound/stream_channels.h"
#include "media/player/player_handle.h"
#include "rex/cpu/guest_stack.h"
#include "rex/memory/guest_access.h"
#include "sdk/sys/memory.h"
#include "tests/media/native_stream.h"
#include "tests/media/player_fixture.h"
#include "tests/media/tool_audio.h"

namespace {

constexpr uint32_t kPreviewChannels = 2;
constexpr uint32_t kPreviewHeapBytes = 4 << 20;

class OptionsPreviewTest : public qvr1::testing::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    heap_ = sdk::sys::SysVirtualAlloc(0, kPreviewHeapBytes, 0, 0);
    MemHeapConstruct(gGlobalHeap.address());
    MemGlobalHeapCreate(heap_, kPreviewHeapBytes, 0);
    StartUp(true);
    rex::GuestLocal<std::array<StreamChannelFormat, kPreviewChannels>> formats;
    formats->fill({2, 48000});
    StreamChannelsInit(kPreviewChannels, 4, formats.address());
  }
  void TearDown() override {
    StreamChannelsShutdown();
    PlayerTest::TearDown();
    sdk::sys::SysVirtualFree(heap_, 0, 0);
  }

  uint32_t heap_ = 0;
};

TEST_F(OptionsPreviewTest, AnEffectVolumeStepPlaysThePreviewAsFfmpegDecodesIt) {
  qvr1::testing::ToolAudio audio = qvr1::testing::NativeByFfmpeg(folder_, 2, 48000, 0.2);
  audio.bytes = qvr1::testing::StepLessOne(audio.bytes);
  gBigMenuWork->preview_sound = GuestCopy(audio.bytes);
  const uint32_t player = rex::GuestPtr<StreamChannel>(*gStreamChannels)[1].player;
  RecordOutput(player);
  gGameState->settings.volumes[1] = 0.5f;
  gPadBlock->records[gPadBlock->player_map[0]].repeat = PadBtnRight;
  BigMenuSoundRowEffect(1);
  gPadBlock->records[gPadBlock->player_map[0]].repeat = 0;
  EXPECT_FLOAT_EQ(gGameState->settings.volumes[2], 0.6f);
  EXPECT_EQ(PlayToEnd(player).back(), kMediaPlayerPlayEnd);
  const std::vector<int16_t>& frames = qvr1::testing::Recorded().frames;
  ASSERT_GE(frames.size(), audio.samples.size());
  EXPECT_TRUE(std::equal(audio.samples.begin(), audio.samples.end(), frames.begin()));
  EXPECT_TRUE(std::all_of(frames.begin() + static_cast<ptrdiff_t>(audio.samples.size()), frames.end(),
                          [](int16_t sample) { return sample == 0; }))
      << "only silence follows";
}

}  // namespace
