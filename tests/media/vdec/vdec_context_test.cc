// The video decoder's context: the clip table, the handle check and the error reports.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "media/vdec/vdec_errors.h"
#include "media/vdec/video_decoder.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace {

// The tests drive the clip table, the handle check and the error path on a context held in guest
// memory, whose fields they set directly. A host function is registered as a guest function, so
// its address can be given to the decoder as the error callback. Each report it receives is
// appended to one shared list, so order and count can be compared. The fixture empties that list
// before a test and removes the default callback after it.
std::vector<std::pair<uint32_t, uint32_t>> g_vdec_reports;  // user word, code

void RecordVdecReport(uint32_t user, uint32_t code) { g_vdec_reports.emplace_back(user, code); }

}  // namespace

REX_FUNC(RecordVdecReport);

namespace {

using qvr1::testing::GuestBuffer;

class VdecContextTest : public qvr1::testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    g_vdec_reports.clear();
  }
  void TearDown() override {
    MediaVdecSetCallback(0, 0, 0);
    MediaTest::TearDown();
  }
};

TEST_F(VdecContextTest, ClipTableClampsFromItsCentre) {
  MediaVdecBuildClipTable(gMediaVdecClipTable.address());
  // Indexes run below zero, so the base is the centre. Casting -384 to unsigned wraps, and the
  // 32-bit sum lands 384 bytes before it.
  const uint32_t centre = gMediaVdecClipTable.address() + kMediaVdecClipCentre;
  const std::pair<int32_t, uint8_t> cases[] = {{-384, 0},  {-1, 0},    {0, 0},     {200, 200},
                                               {255, 255}, {256, 255}, {300, 255}, {639, 255}};
  for (const auto& [index, expected] : cases) {
    EXPECT_EQ(rex::Load<uint8_t>(centre + static_cast<uint32_t>(index)), expected) << index;
  }
}

TEST_F(VdecContextTest, HandleCheckWantsASlotInUse) {
  GuestBuffer context(kMediaVdecContextBytes);
  auto& decoder = *rex::GuestPtr<VideoDecoder>(context);
  EXPECT_EQ(MediaVdecCheckHandle(0), -1);
  // Only the exact in-use value passes: 3 is neither known state and is refused, so a test for
  // non-zero would not do.
  for (const auto& [state, expected] :
       {std::pair{0, -1}, std::pair{kMediaVdecSlotFree, -1}, std::pair{kMediaVdecSlotInUse, 0}, std::pair{3, -1}}) {
    decoder.slot_state = state;
    EXPECT_EQ(MediaVdecCheckHandle(context), expected) << state;
  }
  EXPECT_EQ(MediaVdecWorkAreaBytes(48), 401'535u);  // the movie layer's 401,536-byte area is one more
}

TEST_F(VdecContextTest, ReportsReachTheDecoderOrTheDefaultRecord) {
  GuestBuffer context(kMediaVdecContextBytes);
  auto& decoder = *rex::GuestPtr<VideoDecoder>(context);
  const uint32_t record = rex::GuestAddressOfFunction<&RecordVdecReport>();
  // Handle 0 sets the default record. This must come first, because the refused call below is
  // itself reported there, with user word 7.
  EXPECT_EQ(MediaVdecSetCallback(0, record, 7), 0u);
  EXPECT_EQ(MediaVdecSetCallback(context, record, 8), kMediaVdecBadHandleSetCallback);  // slot not in use
  decoder.slot_state = kMediaVdecSlotInUse;
  EXPECT_EQ(MediaVdecSetCallback(context, record, 8), 0u);
  EXPECT_EQ(MediaVdecError(context, 0xFF030301), 0xFF030301u);
  EXPECT_EQ(MediaVdecError(context, 0), 0u);  // clears the last code, calls nothing
  EXPECT_EQ(decoder.error_record.last_code, 0u);
  EXPECT_EQ(gMediaVdecDefaultError->last_code, kMediaVdecBadHandleSetCallback);
  EXPECT_EQ(g_vdec_reports,
            (std::vector<std::pair<uint32_t, uint32_t>>{{7, kMediaVdecBadHandleSetCallback}, {8, 0xFF030301}}));

  // Non-zero marks go on both sides of the end of the cleared range: 9 must become 0 and 5 must
  // stay.
  decoder.status_count_b = 9;
  decoder.frame_copy.forward.planes[0] = 5;  // the word after the five
  MediaClearFiveWords(context + uint32_t{offsetof(VideoDecoder, error_record)});
  EXPECT_EQ(decoder.error_record.callback, 0u);
  EXPECT_EQ(decoder.status_count_b, 0u);
  EXPECT_EQ(decoder.frame_copy.forward.planes[0], 5u);
}

}  // namespace
