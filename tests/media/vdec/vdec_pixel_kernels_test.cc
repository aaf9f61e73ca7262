// The pixel kernels against scalar formulas over random planes: the eight
// interpolation kernels at every source misalignment, the store, combine and
// combine-average kernels, and the skip copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "media/vdec/idct_kernels.h"
#include "media/vdec/pixel_kernels.h"
#include "media/vdec/video_decoder.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

// Rows are 64 bytes apart and a plane has 40 of them, 2560 bytes. The furthest interpolation read,
// a 17 x 17 area two rows down at misalignment 15, ends well inside that even after the base is
// rounded up.
constexpr uint32_t kPixelPitch = 64;
constexpr uint32_t kPixelPlaneBytes = kPixelPitch * 40;

// Holds the guest buffers the tests share; the output-kernel fixture below derives from it and
// reuses the plane and the generator.
class VdecPixelKernelsTest : public qvr1::testing::MediaTest {
 protected:
  // Keeps the low byte of each generator output. Each call continues the same sequence, so
  // successive fills differ.
  void Randomise(uint32_t address, uint32_t bytes) {
    auto* data = rex::GuestPtr<uint8_t>(address);
    for (uint32_t index = 0; index < bytes; ++index) data[index] = static_cast<uint8_t>(random_());
  }
  uint8_t Byte(uint32_t address) { return rex::Load<uint8_t>(address); }

  // The fixed seed gives a test the same bytes on every run, so a mismatch can be reproduced.
  std::mt19937 random_{2921};
  GuestBuffer plane_{kPixelPlaneBytes};
  GuestBuffer output_{512};
  GuestBuffer record_{sizeof(MediaVdecPredictRecord)};
};

TEST_F(VdecPixelKernelsTest, InterpolationMatchesTheFormulasAtEveryMisalignment) {
  // One kernel with the block size and half-sample flags that select its scalar formula in the
  // check below.
  struct Kernel {
    void (*function)(uint32_t);
    uint32_t size;
    bool half_x, half_y;
  };
  const Kernel kernels[] = {
      {MediaVdecInterp8Full, 8, false, false},   {MediaVdecInterp8HalfX, 8, true, false},
      {MediaVdecInterp8HalfY, 8, false, true},   {MediaVdecInterp8HalfXY, 8, true, true},
      {MediaVdecInterp16Full, 16, false, false}, {MediaVdecInterp16HalfX, 16, true, false},
      {MediaVdecInterp16HalfY, 16, false, true}, {MediaVdecInterp16HalfXY, 16, true, true},
  };
  // Rounds up to a multiple of 16, so that adding 0 to 15 gives each source misalignment exactly
  // once.
  const uint32_t base = (plane_.address() + 15) & ~15u;
  for (const Kernel& kernel : kernels) {
    for (uint32_t misalignment = 0; misalignment < 16; ++misalignment) {
      Randomise(plane_, kPixelPlaneBytes);
      // A known fill, so that a write past the packed output shows up at the byte checked after
      // the comparison.
      std::memset(rex::GuestPtr<uint8_t>(output_), 0xEE, 512);
      const uint32_t source = base + 2 * kPixelPitch + misalignment;
      auto& record = *rex::GuestPtr<MediaVdecPredictRecord>(record_);
      const uint32_t destination = (output_.address() + 15) & ~15u;
      record.destination = destination;
      record.source_pitch = kPixelPitch;
      record.source = source;
      kernel.function(record_);
      for (uint32_t y = 0; y < kernel.size; ++y) {
        for (uint32_t x = 0; x < kernel.size; ++x) {
          // The sample and its right, lower and diagonal neighbours. At the last row and column
          // these lie one past the block, so a 16 x 16 kernel can depend on a 17 x 17 source area.
          const uint32_t a = Byte(source + y * kPixelPitch + x);
          const uint32_t b = Byte(source + y * kPixelPitch + x + 1);
          const uint32_t c = Byte(source + (y + 1) * kPixelPitch + x);
          const uint32_t d = Byte(source + (y + 1) * kPixelPitch + x + 1);
          uint32_t expected = a;
          if (kernel.half_x && kernel.half_y) {
            // One rounding over the whole sum: 1, 2, 3 and 4 give (10 + 2) >> 2 = 3.
            expected = (a + b + c + d + 2) >> 2;
          } else if (kernel.half_x) {
            expected = (a + b + 1) >> 1;
          } else if (kernel.half_y) {
            expected = (a + c + 1) >> 1;
          }
          // Output is packed as 8 x 8 blocks of 64 consecutive bytes, left to right and then down.
          // For x = 9, y = 10 the block is 3 and the byte is 64 * 3 + 8 * 2 + 1 = 209. An 8 x 8
          // kernel has block 0 only.
          const uint32_t block = 2 * (y / 8) + x / 8;
          ASSERT_EQ(Byte(destination + 64 * block + 8 * (y % 8) + x % 8), expected)
              << kernel.size << " " << kernel.half_x << kernel.half_y << " at " << misalignment << ": " << x << ","
              << y;
        }
      }
      // Exactly the packed blocks are written.
      const uint32_t written = kernel.size * kernel.size;
      EXPECT_EQ(Byte(destination + written), 0xEE);
    }
  }
}

TEST_F(VdecPixelKernelsTest, TwoWayRoundingIsExactNotAnAverageOfAverages) {
  struct Case {
    uint8_t a, b, c, d, expected;
  };
  // The first case separates the two methods: (1 + 0 + 0 + 0 + 2) >> 2 is 0, while rounding each
  // pair up and then averaging gives 1 and 0, then 1. The second case checks that a sum of 1019
  // still gives 255.
  const Case cases[] = {{1, 0, 0, 0, 0}, {255, 255, 255, 254, 255}, {1, 1, 0, 0, 1}, {3, 0, 0, 0, 1}};
  const uint32_t source = (plane_.address() + 15) & ~15u;
  for (const Case& test : cases) {
    // Nine rows and columns, because the last output sample of an 8 x 8 block also uses the
    // neighbours to its right and below.
    for (uint32_t y = 0; y < 9; ++y) {
      for (uint32_t x = 0; x < 9; ++x) {
        // Repeats a, b on even rows and c, d on odd ones, so the sample at the origin has exactly
        // these four as its inputs.
        const uint8_t value = y % 2 == 0 ? (x % 2 == 0 ? test.a : test.b) : (x % 2 == 0 ? test.c : test.d);
        rex::Store<uint8_t>(source + y * kPixelPitch + x, value);
      }
    }
    auto& record = *rex::GuestPtr<MediaVdecPredictRecord>(record_);
    record.destination = (output_.address() + 15) & ~15u;
    record.source_pitch = kPixelPitch;
    record.source = source;
    MediaVdecInterp8HalfXY(record_);
    EXPECT_EQ(Byte(record.destination), test.expected) << int{test.a} << int{test.b} << int{test.c} << int{test.d};
  }
}

// Six blocks of a macroblock written to an 8-aligned picture; coefficients at +0, predictions after them.
class VdecOutputKernelsTest : public VdecPixelKernelsTest {
 protected:
  void SetUp() override {
    VdecPixelKernelsTest::SetUp();
    // The work area holds 768 bytes of coefficients (six blocks of 64 16-bit values) and then two
    // prediction sets of 384 bytes each. The 16 spare bytes in the buffer leave room for this
    // rounding.
    area_ = (work_.address() + 15) & ~15u;
    auto& sources = *rex::GuestPtr<MediaVdecBlockSources>(sources_);
    sources.coefficients = area_;
    sources.prediction_a = area_ + 768;
    sources.prediction_b = area_ + 768 + 384;
    // Cb, Cr at the picture's left, Y0-Y3 as a 16 x 16 area at an 8-byte offset.
    const uint32_t picture = (plane_.address() + 15) & ~15u;
    // The six places do not overlap, so each written byte belongs to one block. Column 40 is a
    // multiple of 8 but not of 16, which puts the luma blocks on addresses that are only
    // 8-aligned.
    const uint32_t addresses[6] = {picture,
                                   picture + 16,
                                   picture + 8 * kPixelPitch + 40,
                                   picture + 8 * kPixelPitch + 48,
                                   picture + 16 * kPixelPitch + 40,
                                   picture + 16 * kPixelPitch + 48};
    for (uint32_t block = 0; block < 6; ++block) tops_[block] = addresses[block];
    Place(kPixelPitch);
  }
  // Points the target's blocks at their places with rows `pitch` bytes apart: with a negative pitch a block's
  // first row is its bottom one.
  void Place(int32_t pitch) {
    pitch_ = pitch;
    for (uint32_t block = 0; block < 6; ++block) {
      // Starting seven rows down makes a negative pitch cover the same 64 bytes: row 0 lands at
      // top + 448 and row 7 back at top.
      destinations_[block] = pitch < 0 ? tops_[block] + 7 * kPixelPitch : tops_[block];
      // Each block has an address and a signed pitch, 8 bytes together, starting at offset 4; six
      // of them end at byte 52, the size of the target buffer.
      rex::Store<uint32_t>(target_ + 4 + 8 * block, destinations_[block]);
      rex::Store<int32_t>(target_ + 8 + 8 * block, pitch);
    }
  }
  uint32_t WrittenAddress(uint32_t block, uint32_t index) {
    // The row step is computed signed, and its conversion to unsigned wraps, so adding it moves
    // the address backwards when the pitch is negative.
    return destinations_[block] + static_cast<uint32_t>(static_cast<int32_t>(index / 8) * pitch_) + index % 8;
  }
  int32_t Coefficient(uint32_t block, uint32_t index) { return rex::Load<int16_t>(area_ + 128 * block + 2 * index); }
  uint8_t Prediction(bool second, uint32_t block, uint32_t index) {
    return Byte(area_ + 768 + (second ? 384 : 0) + 64 * block + index);
  }
  uint8_t Written(uint32_t block, uint32_t index) { return Byte(WrittenAddress(block, index)); }

  GuestBuffer work_{768 + 768 + 16};
  GuestBuffer sources_{sizeof(MediaVdecBlockSources)};
  GuestBuffer target_{52};
  uint32_t area_ = 0;
  uint32_t tops_[6] = {};
  uint32_t destinations_[6] = {};
  int32_t pitch_ = 0;
};

// Each store and combine kernel is run as registered and as each of its builds (the AVX2 one where the host has it),
// with rows stepping down and up the picture.
TEST_F(VdecOutputKernelsTest, StoreCombineAndAverageFollowTheirFormulas) {
  enum Family {
    kStore,
    kCombine,
    kAverage,
    kStoreBaseline,
    kCombineBaseline,
    kAverageBaseline,
    kStoreAvx2,
    kCombineAvx2,
    kAverageAvx2
  };
  // Values at and beyond both clamp limits. With a prediction added, 32767 no longer fits in 16
  // bits, so a sum that wrapped would come out as 0 instead of 255.
  const std::vector<int16_t> extremes = {-1, 0, 255, 256, -32768, 32767, 300, -1000};
  std::vector<Family> families = {kStore, kCombine, kAverage, kStoreBaseline, kCombineBaseline, kAverageBaseline};
  // The AVX2 builds join only where the host supports them, since running those instructions
  // elsewhere would fault.
  if (kMediaVdecHostHasAvx2) families.insert(families.end(), {kStoreAvx2, kCombineAvx2, kAverageAvx2});
  for (const int32_t pitch : {static_cast<int32_t>(kPixelPitch), -static_cast<int32_t>(kPixelPitch)}) {
    Place(pitch);
    for (const Family family : families) {
      const bool average = family == kAverage || family == kAverageBaseline || family == kAverageAvx2;
      const bool store = family == kStore || family == kStoreBaseline || family == kStoreAvx2;
      // Bit 31 stands for block 0 and bit 26 for block 5. The masks select all six, none, block 5
      // alone, block 0 alone, none with every lower bit set, and blocks 0, 2 and 4; the fifth
      // shows that the low 26 bits have no effect.
      for (const uint32_t coded : {0xFC000000u, 0u, 0x04000000u, 0x80000000u, 0x03FFFFFFu, 0xA8000000u}) {
        Randomise(work_, 768 + 768 + 16);
        Randomise(plane_, kPixelPlaneBytes);
        // Taken after the random fill and before the kernel runs, as the reference for bytes that
        // must stay unchanged.
        std::vector<uint8_t> before(rex::GuestPtr<uint8_t>(plane_), rex::GuestPtr<uint8_t>(plane_) + kPixelPlaneBytes);
        for (uint32_t index = 0; index < extremes.size(); ++index) {
          // Goes into the first row of block 5, and has to follow the random fill, which would
          // overwrite it.
          rex::Store<int16_t>(area_ + 128 * 5 + 2 * index, extremes[index]);
        }
        switch (family) {
          case kStore:
            MediaVdecStoreBlocks(area_, target_, 0, 0);
            break;
          case kStoreBaseline:
            MediaVdecStoreBaseline(area_, target_);
            break;
          case kStoreAvx2:
            MediaVdecStoreAvx2(area_, target_);
            break;
          case kCombine:
            MediaVdecCombineBlocks(sources_, target_, coded, 0);
            break;
          case kAverage:
            MediaVdecCombineAverage(sources_, target_, coded, 0);
            break;
          case kCombineBaseline:
          case kAverageBaseline:
            MediaVdecCombineBaseline(sources_, target_, coded, average);
            break;
          case kCombineAvx2:
          case kAverageAvx2:
            MediaVdecCombineAvx2(sources_, target_, coded, average);
            break;
        }
        std::vector<bool> touched(kPixelPlaneBytes, false);
        for (uint32_t block = 0; block < 6; ++block) {
          // Shifting by the block number brings that block's bit to the top: 0xA8000000 << 2 is
          // 0xA0000000, so block 2 is coded. Store takes no mask and writes all six blocks.
          const bool is_coded = store || ((coded << block) & 0x80000000u) != 0;
          for (uint32_t index = 0; index < 64; ++index) {
            int32_t prediction = Prediction(false, block, index);
            // Halves round up: predictions 10 and 13 give (10 + 13 + 1) >> 1 = 12.
            if (average) prediction = (prediction + Prediction(true, block, index) + 1) >> 1;
            if (store) prediction = 0;
            // A coded block adds its coefficients and saturates; an uncoded one is its prediction
            // alone, so its random coefficients must not leak into the picture. For store the
            // prediction is 0, which leaves the clamped coefficient.
            const int32_t expected = is_coded ? std::clamp(prediction + Coefficient(block, index), 0, 255) : prediction;
            ASSERT_EQ(Written(block, index), expected)
                << family << " pitch " << pitch << " coded " << std::hex << coded << " block " << block;
            touched[WrittenAddress(block, index) - plane_.address()] = true;
          }
        }
        // The six blocks cover 384 bytes; the other 2176 must match the snapshot, which catches
        // writes between rows or outside a block.
        for (uint32_t offset = 0; offset < kPixelPlaneBytes; ++offset) {
          if (!touched[offset]) {
            ASSERT_EQ(Byte(plane_ + offset), before[offset]) << offset;
          }
        }
      }
    }
  }
}

TEST_F(VdecPixelKernelsTest, SkipCopyMovesOneMacroblockWithTheDestinationPitches) {
  GuestBuffer from(3 * kPixelPlaneBytes + 16);
  GuestBuffer to(3 * kPixelPlaneBytes + 16);
  GuestBuffer pictures(32);
  GuestBuffer offsets(8);
  const uint32_t source_base = (from.address() + 15) & ~15u;
  const uint32_t destination_base = (to.address() + 15) & ~15u;
  auto& source = *rex::GuestPtr<MediaVdecPictureBuffer>(pictures);
  // Both picture records share one buffer, the destination 16 bytes after the source.
  auto& destination = *rex::GuestPtr<MediaVdecPictureBuffer>(pictures.address() + 16);
  for (uint32_t plane = 0; plane < 3; ++plane) {
    source.planes[plane] = source_base + plane * kPixelPlaneBytes;
    destination.planes[plane] = destination_base + plane * kPixelPlaneBytes;
  }
  source.pitches[0] = 16;  // the source's own pitches are not used
  source.pitches[1] = 16;
  // Pitch 0 serves the two chroma planes and pitch 1 the luma plane. Both differ from the source's
  // 16, so stepping by the source pitch would fetch the second luma row 16 bytes on instead of 64.
  destination.pitches[0] = kPixelPitch / 2;
  destination.pitches[1] = kPixelPitch;
  Randomise(from, 3 * kPixelPlaneBytes + 16);
  Randomise(to, 3 * kPixelPlaneBytes + 16);
  // Covers the whole buffer including the alignment slack, so it is indexed from the buffer's own
  // address and not from the aligned base.
  std::vector<uint8_t> before(rex::GuestPtr<uint8_t>(to), rex::GuestPtr<uint8_t>(to) + 3 * kPixelPlaneBytes + 16);
  auto& where = *rex::GuestPtr<MediaVdecSkipOffsets>(offsets);
  where.chroma = 8 * (kPixelPitch / 2) + 8;
  where.luma = 16 * kPixelPitch + 16;
  MediaVdecSkipCopyPlain(offsets, pictures, pictures.address() + 16, 0xFFFFFFFF);
  for (uint32_t plane = 0; plane < 3; ++plane) {
    const uint32_t size = plane < 2 ? 8 : 16;
    const uint32_t pitch = plane < 2 ? kPixelPitch / 2 : kPixelPitch;
    const uint32_t offset = plane < 2 ? where.chroma : where.luma;
    for (uint32_t at = 0; at < kPixelPlaneBytes; ++at) {
      const uint32_t relative = at - offset;
      // Below the offset the unsigned subtraction wraps, so the first condition must rule those
      // bytes out. In luma, byte 1173 is 133 past offset 1040, row 2 and column 5, hence inside;
      // in chroma, byte 304 is 40 past 264, row 1 and column 8, hence outside.
      const bool inside = at >= offset && relative / pitch < size && relative % pitch < size;
      const uint32_t destination_byte = destination.planes[plane] + at;
      // The macroblock is expected at the same offset in both pictures, and every byte around it
      // keeps its earlier value.
      const uint8_t expected = inside ? Byte(source.planes[plane] + at) : before[destination_byte - to.address()];
      ASSERT_EQ(Byte(destination_byte), expected) << plane << " " << at;
    }
  }
}

}  // namespace
