/*
 * Runs streams through the guest decompression calls and checks the result, the reported size and
 * the refused configurations. One guest block holds it all: the parameter record at its start, the
 * returned context at +16, the size word at +20, the stream at +0x100 and the output at +0x8000.
 * The fixture creates the context before each test and destroys it before it frees the block.
 */
#include <cstring>
#include <vector>

#include "rex/memory/guest_access.h"
#include "sdk/sys/decompression.h"
#include "sdk/sys/memory.h"
#include "tests/support/files/lzx_file.h"
#include "tests/support/guest/guest_test.h"

namespace {

using namespace sdk::sys;
using qvr1::testing::UncompressedLzxBlock;

class SysDecompressionTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    memory_ = SysMemAllocDefault(0x10000, 0);
    rex::Store<uint32_t>(memory_ + 4, 0x20000);  // window 128 KiB
    ASSERT_EQ(SysMemCreateDecompressionContext(kCodecLzx, memory_, 0, memory_ + 16), 0);
    context_ = rex::Load<uint32_t>(memory_ + 16);
  }
  void TearDown() override {
    SysMemDestroyDecompressionContext(context_);
    SysMemFreeDefault(memory_, 0);
    GuestTest::TearDown();
  }
  // Decompresses `stream` into `room` bytes; the result and the reported size.
  std::pair<int32_t, uint32_t> Expand(const std::vector<uint8_t>& stream, uint32_t room) {
    std::memcpy(rex::GuestPtr(memory_ + kSource), stream.data(), stream.size());
    // The size word goes in as the room for output and comes back as the bytes produced, so it
    // must be stored anew before each call: 200 goes in and 0 comes back for a damaged stream.
    rex::Store<uint32_t>(memory_ + 20, room);
    const int32_t result = SysMemDecompress(context_, memory_ + kDestination, memory_ + 20, memory_ + kSource,
                                            static_cast<uint32_t>(stream.size()));
    return {result, rex::Load<uint32_t>(memory_ + 20)};
  }
  static constexpr uint32_t kSource = 0x100;
  static constexpr uint32_t kDestination = 0x8000;
  uint32_t memory_ = 0;
  uint32_t context_ = 0;
};

TEST_F(SysDecompressionTest, UncompressedBlockExpandsToItsPayload) {
  const std::vector<uint8_t> payload = {'h', 'e', 'l', 'l', 'o', ' ', 'l', 'z', 'x'};
  const auto [result, produced] = Expand(UncompressedLzxBlock(payload), 9);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(produced, 9u);
  EXPECT_EQ(std::memcmp(rex::GuestPtr(memory_ + kDestination), payload.data(), 9), 0);
}

TEST_F(SysDecompressionTest, DamagedOrShortStreamsFailWithNothingProduced) {
  std::vector<uint8_t> cut = UncompressedLzxBlock(std::vector<uint8_t>(200, 7));
  // The block was built for 200 payload bytes; only the first 40 bytes of the stream are kept, so
  // it ends inside the block.
  cut.resize(40);
  std::vector<uint8_t> garbage(64, 0xFF);
  for (const auto& stream : {cut, garbage}) {
    const auto [result, produced] = Expand(stream, 200);
    EXPECT_LT(result, 0);
    EXPECT_EQ(produced, 0u);
  }
}

TEST_F(SysDecompressionTest, ContextNeedsLzxAndAPowerOfTwoWindow) {
  // Zero and 0x30000 (192 KiB) are no powers of two. 0x4000 (16 KiB) and 0x400000 (4 MiB) are, but
  // lie outside the accepted range.
  for (uint32_t window : {0u, 0x4000u, 0x30000u, 0x400000u}) {
    rex::Store<uint32_t>(memory_ + 4, window);
    EXPECT_LT(SysMemCreateDecompressionContext(kCodecLzx, memory_, 0, memory_ + 24), 0) << window;
  }
  rex::Store<uint32_t>(memory_ + 4, 0x8000);
  EXPECT_LT(SysMemCreateDecompressionContext(2, memory_, 0, memory_ + 24), 0);
}

}  // namespace
