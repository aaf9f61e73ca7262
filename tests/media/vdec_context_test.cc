// The video decoder's context: the clip table and the handle check.
#include <gtest/gtest.h>

#include <cstdint>

#include "media/vdec/video_decoder.h"
#include "rex/memory/guest_access.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

class VdecContextTest : public qvr1::testing::MediaTest {};

TEST_F(VdecContextTest, ClipTableClampsFromItsCentre) {
  MediaVdecBuildClipTable(gMediaVdecClipTable.address());
  // The table is addressed from its centre so that a negative index needs no test of its own. The
  // cast below wraps modulo 2^32: -384 becomes 0xFFFFFE80, and adding that to the centre lands 384
  // bytes before it. The cases run from -384 to 639 and cover both clamped sides.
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
  // The state is written through the overlay into the same guest bytes that the handle names. Only
  // the in-use value passes; 0 and 3 show that other values are refused as well as the free one.
  for (const auto& [state, expected] :
       {std::pair{0, -1}, std::pair{kMediaVdecSlotFree, -1}, std::pair{kMediaVdecSlotInUse, 0}, std::pair{3, -1}}) {
    decoder.slot_state = state;
    EXPECT_EQ(MediaVdecCheckHandle(context), expected) << state;
  }
  EXPECT_EQ(MediaVdecWorkAreaBytes(48), 401'535u);  // the movie layer's 401,536-byte area is one more
}

}  // namespace
