// The video decoder library's start-up: the work area's layout, the tables it
// places, the build check, and the decoders handed out, set up and taken back.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "media/vdec/decode_entry.h"
#include "media/vdec/picture_header.h"
#include "media/vdec/shared_tables.h"
#include "media/vdec/vdec_errors.h"
#include "media/vdec/vdec_init.h"
#include "media/vdec/vdec_pool.h"
#include "media/vdec/video_decoder.h"
#include "media/vdec/vlc_tables.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

// Six slots serve one decoder, so 48 slots give the eight decoders that the loops below count on.
constexpr int32_t kInitTestSlots = 48;  // the movie layer's count: 8 decoders
// The 256 spare bytes cover the up to 127 that MisalignedArea skips at the front and leave room to
// read the byte just past the zeroed region.
constexpr uint32_t kInitTestBufferBytes = MediaVdecWorkAreaBytes(kInitTestSlots) + 256;

// Each test starts the library itself on buffer_, because the slot count and the area's address
// are part of what is tested. Expected addresses are worked out from the aligned base, so they
// hold wherever the buffer lands.
class VdecInitTest : public qvr1::testing::MediaTest {
 protected:
  // A work area whose address is 5 past a multiple of 128, in a buffer of 0xAA bytes.
  uint32_t MisalignedArea() {
    // The fill is neither 0 nor a valid layout value, so a byte the start-up cleared can be told
    // from one it never touched.
    std::memset(rex::GuestPtr<uint8_t>(buffer_), 0xAA, kInitTestBufferBytes);
    // 133 is 128 + 5, which keeps the unsigned subtraction above zero for remainders up to 127. A
    // buffer at remainder 100 moves on by 33 to 133, again 5 past a multiple; one already at
    // remainder 5 moves by 128 % 128 = 0.
    return buffer_.address() + (133 - buffer_.address() % 128) % 128;
  }
  // The reference looks straight into guest memory, so one taken before a library call shows what
  // that call wrote.
  VideoDecoder& Context(uint32_t decoder) { return *rex::GuestPtr<VideoDecoder>(decoder); }
  uint32_t Missing() { return rex::GuestAddressOfFunction<&MediaVdecMissingHandler>(); }
  void TearDown() override {
    // buffer_ is a member and outlives TearDown, so the library still has its work area while it
    // shuts down.
    MediaVdecFinish();
    MediaTest::TearDown();
  }

  GuestBuffer buffer_{kInitTestBufferBytes};
};

TEST_F(VdecInitTest, LaysTheWorkAreaOutFromItsAlignedBase) {
  const uint32_t area = MisalignedArea();
  ASSERT_EQ(MediaVdecInit(kInitTestSlots, area), 0u);
  // 5 + 123 = 128: the start-up rounds the area up to the next multiple of 128.
  const uint32_t base = area + 123;
  const uint32_t shared = base + 265'248;
  EXPECT_EQ(*gMediaVdecSlotBase, base);
  EXPECT_EQ(*gMediaVdecSlotCount, 48u);
  // The 48 slots come first and take 264,192 bytes, 5,504 each, which is a decoder's 5,420 context
  // bytes rounded up to a multiple of 128. The shared area begins 1,056 bytes further on.
  EXPECT_EQ(*gMediaVdecReservedArea, base + 264'192);
  EXPECT_EQ(*gMediaVdecSharedArea, shared);
  // 401,408 bytes from the base are zeroed, nothing around them.
  EXPECT_EQ(rex::Load<uint8_t>(base - 1), 0xAA);
  EXPECT_EQ(rex::Load<uint8_t>(base + 401'407), 0);
  EXPECT_EQ(rex::Load<uint8_t>(base + 401'408), 0xAA);
  // ASSERT stops at the first byte that is not zero instead of reporting one failure per byte.
  for (uint32_t offset = 0; offset < kMediaVdecReservedBytes; ++offset) {
    ASSERT_EQ(rex::Load<uint8_t>(*gMediaVdecReservedArea + offset), 0) << offset;
  }
  for (uint32_t decoder = 0; decoder < 8; ++decoder) {
    EXPECT_EQ(Context(base + decoder * kMediaVdecDecoderStride).slot_state, kMediaVdecSlotFree) << decoder;
  }
  // Only the first slot of each decoder's stride is marked free; the slots behind it keep the zero
  // from the clearing.
  EXPECT_EQ(Context(base + kMediaVdecSlotBytes).slot_state, 0);  // a worker copy's slot

  // The tables placed in the shared area and the library's data.
  EXPECT_EQ(*gMediaVdecClipCentre, shared + 6'496);
  // Indexes are relative to the centre and may be negative: -384 cast to unsigned wraps when
  // added, so the address steps 384 bytes back. Values below 0 clip to 0 and those above 255 to
  // 255, as 300 does.
  const std::pair<int32_t, uint8_t> clips[] = {{-384, 0}, {-1, 0}, {0, 0}, {200, 200}, {300, 255}, {639, 255}};
  for (const auto& [index, value] : clips) {
    EXPECT_EQ(rex::Load<uint8_t>(*gMediaVdecClipCentre + static_cast<uint32_t>(index)), value) << index;
  }
  EXPECT_EQ(*gMediaVdecScanOrder, shared + 4'384);
  EXPECT_EQ(rex::Load<uint8_t>(shared + 4'384 + 2), 8);  // the zigzag's third place
  // Two-byte entries, the one at index 8 having its eight low bits set. Sixteen of them fill the
  // 32 bytes up to the scan order at 4,384.
  EXPECT_EQ(rex::Load<uint16_t>(shared + 4'352 + 2 * 8), 0x00FF);
  EXPECT_EQ(*gMediaVdecRecTableA, shared + 4'448);
  EXPECT_EQ(gMediaVdecTableDir->slots[kVlcSlotDct1], shared + 4'656 + 944);
  EXPECT_EQ((*gMediaVdecBlockPairs)[1], gMediaVdecBlockHandlerPair.address());
  EXPECT_EQ(*gMediaVdecBlockDecoderSet, gMediaVdecBlockDecoders.address());
  // Entry 0 belongs to a coding type no valid picture has, so it holds the placeholder.
  EXPECT_EQ((*gMediaVdecPictureTypeTable)[0], Missing());
  EXPECT_EQ((*gMediaVdecSkipHandlers)[1], Missing());  // I slices skip without a handler
  EXPECT_EQ((*gVdecDefaults)[kMediaVdecParamMode], 3);

  // A second start-up lays the area out again and frees every decoder.
  ASSERT_NE(MediaVdecCreate(), 0u);
  ASSERT_EQ(MediaVdecInit(kInitTestSlots, area), 0u);
  // The decoder created just before was the one at the base, so a free state here can only come
  // from the second start-up.
  EXPECT_EQ(Context(base).slot_state, kMediaVdecSlotFree);
}

TEST_F(VdecInitTest, EightDecodersFitAndTheNinthIsRefused) {
  ASSERT_EQ(MediaVdecInit(kInitTestSlots, MisalignedArea()), 0u);
  const uint32_t base = *gMediaVdecSlotBase;
  for (uint32_t index = 0; index < 8; ++index) {
    const uint32_t decoder = MediaVdecCreate();
    // The pool hands out the lowest free decoder first, which fixes the address of each one.
    EXPECT_EQ(decoder, base + index * kMediaVdecDecoderStride);
    EXPECT_EQ(MediaVdecCheckHandle(decoder), 0);
  }
  EXPECT_EQ(MediaVdecCreate(), 0u);
  EXPECT_EQ(gMediaVdecDefaultError->last_code, 0u);  // a full pool is not reported

  const uint32_t fourth = base + 3 * kMediaVdecDecoderStride;
  EXPECT_EQ(MediaVdecDestroy(fourth), 0u);
  EXPECT_EQ(MediaVdecCheckHandle(fourth), -1);
  // With the other seven in use, the decoder just given back is the only one that can be returned.
  EXPECT_EQ(MediaVdecCreate(), fourth);
  EXPECT_EQ(MediaVdecDestroy(fourth), 0u);
  // A decoder that was already given back is refused just like a null handle.
  for (const uint32_t refused : {fourth, 0u}) {
    // Cleared on every round, or the second check could pass on the code the first one left.
    gMediaVdecDefaultError->last_code = 0;
    EXPECT_EQ(MediaVdecDestroy(refused), kMediaVdecBadHandleDestroy);
    EXPECT_EQ(gMediaVdecDefaultError->last_code, kMediaVdecBadHandleDestroy);
  }
}

TEST_F(VdecInitTest, CreateSetsTheDecoderUpAndKeepsTheStreamCounts) {
  ASSERT_EQ(MediaVdecInit(kInitTestSlots, MisalignedArea()), 0u);
  const uint32_t decoder = MediaVdecCreate();
  // Given back first, so that the next create can pick this same decoder again.
  ASSERT_EQ(MediaVdecDestroy(decoder), 0u);
  // A used decoder: every byte but its state dirty.
  std::memset(rex::GuestPtr<uint8_t>(decoder), 0x5A, kMediaVdecContextBytes);
  VideoDecoder& context = Context(decoder);
  // The fill also overwrote the state, and a create only takes a slot marked free.
  context.slot_state = kMediaVdecSlotFree;
  ASSERT_EQ(MediaVdecCreate(), decoder);
  EXPECT_EQ(context.slot_state, kMediaVdecSlotInUse);

  const uint32_t shared = *gMediaVdecSharedArea;
  const auto& slots = gMediaVdecTableDir->slots;
  // Each row holds the value found, then the value expected. The values are copied here, so the
  // table has to be built after the create. Rows expecting 0x5A5A5A5A prove that the create left
  // the fill alone in those fields; the other rows prove that it was replaced.
  const std::pair<const char*, std::array<uint32_t, 2>> words[] = {
      {"dct table", {context.dct_table, slots[kVlcSlotDct1]}},
      {"long 10", {context.dct_long_tables[0], slots[kVlcSlotDctLong10] - 16}},
      {"long 13", {context.dct_long_tables[2], slots[kVlcSlotDctLong13] - 32}},
      {"long 16", {context.dct_long_tables[5], slots[kVlcSlotDctLong16]}},
      {"dc masks", {context.dc_mask_table, shared + 4'352}},
      {"clip centre", {context.clip_centre, shared + 6'496}},
      {"kernel clip centre", {context.clip_centre_k, shared + 6'496}},
      {"self", {context.self_address, decoder}},
      {"prediction b", {context.prediction_b_address, decoder + 3'200}},
      {"first work block", {context.work_block_list[0], decoder + 256}},
      {"Cb work block", {context.work_block_list[4], decoder}},
      {"Cr work block", {context.work_block_list[5], decoder + 128}},
      {"callback interval", {static_cast<uint32_t>(int32_t{context.mb_callback_interval}), 0x7FFFFFFF}},
      {"callback", {context.mb_callback_function, 0}},
      {"error callback", {context.error_record.callback, 0}},
      {"status count b", {context.status_count_b, 0}},
      {"rec coefficients", {context.rec_record.coefficients, decoder + 768}},
      {"rec outputs", {context.rec_record.outputs, decoder + 5'256}},
      {"rec prediction", {context.rec_record.prediction, decoder + 2'816}},
      {"rec table b", {context.rec_record.table_b, shared + 4'512}},
      {"rec first bit", {context.rec_record.first_block_bit, 0x80000000}},
      {"prediction words", {context.predict_record.step_words[3], 0}},
      {"state words", {context.state_words[3], 0}},
      {"stream kind", {context.stream_kind, 0}},
      {"tag number", {static_cast<uint32_t>(int32_t{context.tag_numbers[2]}), 0}},
      {"dc table", {context.dc_table_select, 0}},
      {"sink", {context.user_data_sinks[3].callback, 0}},
      {"user data", {context.user_data_buffer, 0}},
      {"abort", {context.abort_flag, 0}},
      {"work record", {context.work_record, rex::GuestAddressOf(&gMediaVdecPool->records[0])}},
      // What a re-used decoder keeps until the stream's next headers.
      {"anchors", {context.anchor_count, 0x5A5A5A5A}},
      {"last header", {context.last_header_kind, 0x5A5A5A5A}},
      {"picture handler", {context.picture_handler, 0x5A5A5A5A}},
  };
  // EXPECT lets the loop run on, so one run names every field that differs.
  for (const auto& [name, pair] : words) EXPECT_EQ(pair[0], pair[1]) << name;
  for (int32_t slot = 0; slot < kMediaVdecParamCount; ++slot) {
    EXPECT_EQ(context.params[slot], slot == kMediaVdecParamMode ? 3 : 0) << slot;
  }
  // The picture information's values before the first header.
  std::array<uint8_t, 128> info{};
  // The comparison is over raw bytes, so every offset not set here must have been cleared from
  // 0x5A to zero. The 0xFF bytes are fields that start with all bits set.
  info[59] = 3;
  info[63] = info[67] = info[71] = 1;
  for (const int offset : {80, 81, 82, 83, 85, 86, 87, 93, 94, 95, 96, 98, 99, 100}) info[offset] = 0xFF;
  info[89] = 1;
  EXPECT_EQ(std::memcmp(&context.picture_info, info.data(), info.size()), 0);
}

TEST_F(VdecInitTest, BuildCheckAndRefusedWorkAreas) {
  const std::string id = kMediaVdecBuildId;
  std::string changed = id;
  // Flipping one bit is certain to change the character while the length stays the same.
  changed[5] ^= 1;
  struct Case {
    std::string text;
    uint32_t context_bytes, alignment;
    int32_t expected;
  };
  // Each refused case departs from the accepted first one in a single input. The ten-character
  // prefix and the text with one character more show that the whole identifier has to match, not
  // just its beginning.
  const Case cases[] = {
      {id, 5'420, 128, 0},
      {id, 5'421, 128, -1},
      {id, 5'420, 127, -1},
      {changed, 5'420, 128, -1},
      {id.substr(0, 10), 5'420, 128, -1},
      {id + "x", 5'420, 128, -1},
  };
  for (const auto& test : cases) {
    const GuestBuffer text(test.text);
    EXPECT_EQ(MediaVdecCheckBuild(text, test.context_bytes, test.alignment), test.expected)
        << test.text << " " << test.context_bytes << " " << test.alignment;
  }
  EXPECT_EQ(MediaVdecCheckBuild(0, 5'420, 128), -1);
  EXPECT_EQ(MediaVdecSelfCheck(), 0u);

  // The count must be a positive multiple of six: 0 and -6 fail on sign, 7 is no whole number of
  // decoders, and 6 is refused only for its null area.
  for (const auto& [slots, area] : {std::pair{0, buffer_.address()}, std::pair{-6, buffer_.address()},
                                    std::pair{7, buffer_.address()}, std::pair{6, 0u}}) {
    gMediaVdecDefaultError->last_code = 0;
    EXPECT_EQ(MediaVdecInit(slots, area), kMediaVdecBadWorkArea) << slots;
    EXPECT_EQ(gMediaVdecDefaultError->last_code, kMediaVdecBadWorkArea);
    // A refused start-up leaves no slots to hand out.
    EXPECT_EQ(*gMediaVdecSlotCount, 0u);
  }
}

}  // namespace
