// A fixture for the suites of the block layer: a started decoder library with
// one decoder whose scan order is bound and whose quantiser matrices hold 1.0,
// and bit strings fed to it as the slice data its bit reader stands on.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "media/vdec/bit_reader.h"
#include "media/vdec/shared_tables.h"
#include "media/vdec/vdec_init.h"
#include "media/vdec/video_decoder.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"
#include "tests/media/vdec/vdec_bit_string.h"

namespace qvr1::testing {

class VdecBlockFixture : public MediaTest {
 protected:
  static constexpr uint32_t kInputBytes = 256;

  void SetUp() override {
    MediaTest::SetUp();
    ASSERT_EQ(MediaVdecInit(kMediaVdecSlotsPerDecoder, area_), 0u);
    decoder_ = MediaVdecCreate();
    ASSERT_NE(decoder_, 0u);
    Context().scan_order = *gMediaVdecScanOrder;
    for (auto& value : Context().non_intra_matrix) value = 1.0f;
    for (auto& value : Context().intra_matrix) value = 1.0f;
  }
  void TearDown() override {
    MediaVdecFinish();
    MediaTest::TearDown();
  }

  VideoDecoder& Context() { return *rex::GuestPtr<VideoDecoder>(decoder_); }
  uint32_t Field(const void* field) { return rex::GuestAddressOf(field); }

  // Puts `bits` at the start of the input, the bytes past `chunk_bytes` (all of the buffer by default) being
  // `beyond`, and the bit reader on its first bit; the DC predictors start at 1024.
  void Feed(const std::string& bits, uint32_t chunk_bytes = kInputBytes, uint8_t beyond = 0) {
    const std::vector<uint8_t> bytes = VdecBitStringBytes(bits);
    ASSERT_LE(bytes.size(), kInputBytes);
    auto* data = rex::GuestPtr<uint8_t>(input_);
    std::memset(data, beyond, kInputBytes + 8);
    std::memset(data, 0, chunk_bytes);
    std::memcpy(data, bytes.data(), bytes.size());
    Context().header_chunk.data = input_.address();
    Context().header_chunk.length = static_cast<int32_t>(chunk_bytes);
    MediaVdecBitReader(Context(), input_.address(), 0).Store(Context());
    for (auto& predictor : Context().dc_predictors) predictor = 1024;
  }
  // The bits read from the input since the last Feed.
  uint32_t BitsConsumed() {
    const MediaVdecBitState& bits = Context().bits;
    return (bits.bit_read_ptr - 8 - input_.address()) * 8 + bits.bit_pos;
  }

  GuestBuffer area_{MediaVdecWorkAreaBytes(kMediaVdecSlotsPerDecoder)};
  GuestBuffer input_{kInputBytes + 8};
  uint32_t decoder_ = 0;
};

}  // namespace qvr1::testing
