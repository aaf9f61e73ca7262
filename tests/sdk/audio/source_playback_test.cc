// A source voice's conversion to the output rate, block after block: every
// output frame is the linear interpolation of the wave at its own position,
// whatever the ratio, so no frame of the wave is skipped or repeated at a
// block's edge.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "rex/memory/guest_access.h"
#include "sdk/audio/mix/effect_chain.h"
#include "sdk/audio/mix/source_playback.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/guest_test.h"

namespace {

using sdk::audio::mix::kBlockFrames;
using sdk::audio::mix::SourcePlayback;

class SourcePlaybackTest : public qvr1::testing::GuestTest {};

// Frame k of the wave: a value no neighbour shares, exact as a float.
float WaveFrame(uint32_t k) { return static_cast<float>(static_cast<int16_t>(k * 7 % 30011 - 15000)) / 32768.0f; }

TEST_F(SourcePlaybackTest, EveryFrameIsTheWaveInterpolatedAtItsPosition) {
  struct Case {
    uint32_t rate;
    float ratio;
  };
  // Steps below one frame (whose blocks often end before their last frame
  // read), of one frame, and above one.
  for (const Case c : {Case{22050, 1.0f}, Case{44100, 0.97f}, Case{32000, 1.06f}, Case{48000, 1.0f}, Case{48000, 1.12f},
                       Case{44100, 1.9f}}) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz at ratio " << c.ratio);
    constexpr uint32_t kFrames = 12000;
    constexpr uint32_t kBlocks = 12;
    const qvr1::testing::GuestRegion wave(2 * kFrames);
    for (uint32_t k = 0; k < kFrames; ++k) {
      rex::Store<int16_t>(wave.address() + 2 * k, static_cast<int16_t>(WaveFrame(k) * 32768.0f));
    }
    sdk::audio::mix::SourceFormat format;
    format.channels = 1;
    format.rate = c.rate;
    format.block_align = 2;
    SourcePlayback playback(format, 2.0f);
    sdk::audio::mix::QueuedBuffer buffer;
    buffer.data = wave.address();
    buffer.play_end = kFrames;
    playback.queue().Push(buffer);
    playback.SetRatio(c.ratio);
    playback.Start();
    const auto step = static_cast<uint64_t>(static_cast<double>(c.rate) / 48000 * c.ratio * 4294967296.0 + 0.5);
    std::vector<float> block(kBlockFrames);
    uint64_t position = 0;
    int32_t wrong = 0;
    for (uint32_t b = 0; b < kBlocks; ++b) {
      playback.Render(block, 48000);
      for (uint32_t i = 0; i < kBlockFrames; ++i, position += step) {
        const auto k = static_cast<uint32_t>(position >> 32);
        const float f = static_cast<float>(static_cast<uint32_t>(position)) * (1.0f / 4294967296.0f);
        const float expected = WaveFrame(k) + (WaveFrame(k + 1) - WaveFrame(k)) * f;
        if (block[i] != expected && wrong++ == 0) {
          ADD_FAILURE() << "block " << b << ", frame " << i << ": " << block[i] << ", not " << expected;
        }
      }
    }
    EXPECT_EQ(wrong, 0) << "frames off the wave's interpolation";
  }
}

}  // namespace
