// The memory file device: regions read as files, only where registered as readable.
#include <gtest/gtest.h>

#include <cstring>

#include "media/base/media_error.h"
#include "media/memfs/mem_device.h"
#include "rex/cpu/guest_call.h"
#include "tests/media/media_fixture.h"

namespace {

using qvr1::testing::GuestBuffer;

class MediaMemDevice : public qvr1::testing::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    // Sends the device's errors through the relay to the media error callback, where TakeReports
    // finds them.
    MediaMemFsSetErrorCallback(rex::GuestAddressOfFunction<&MediaFsErrorRelay>(), 0);
  }
  // Address and size are hexadecimal without a prefix: 16 bytes at 0x82000000 are named
  // 82000000?10.
  std::string Name(uint32_t address, uint32_t size) { return fmt::format("{:x}?{:x}", address, size); }
};

TEST_F(MediaMemDevice, ReadsRegisteredRegionsWithAZeroFilledTail) {
  GuestBuffer region(5000);
  std::memset(rex::GuestPtr<uint8_t>(region), 0x5A, 5000);
  ASSERT_EQ(MediaMemFsAddRegion(region, 5000), 0);
  const uint32_t handle = MediaMemFsOpen(GuestBuffer(Name(region, 5000)), 0, 0);
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(rex::GuestPtr<MediaMemFsHandle>(handle)->sector_count, 3);
  GuestBuffer destination(3 * 2048);
  // Filled with 0xFF first, so the zeros checked after byte 5000 must have been written by the
  // read.
  std::memset(rex::GuestPtr<uint8_t>(destination), 0xFF, 3 * 2048);
  EXPECT_EQ(MediaMemFsRead(handle, 3, destination), 3);
  EXPECT_EQ(rex::Load<uint8_t>(destination + 4999), 0x5A);
  for (uint32_t i = 5000; i < 6144; ++i) ASSERT_EQ(rex::Load<uint8_t>(destination + i), 0) << i;
  EXPECT_EQ(MediaMemFsRead(handle, 1, destination), 0) << "at the end of the region";
  EXPECT_EQ(MediaMemFsGetStatus(handle), 1);
  // Seeks are held inside the file: one past the end stays at sector 3, and five back from sector
  // 2 stops at 0.
  EXPECT_EQ(MediaMemFsSeek(handle, 1, 2), 3);
  MediaMemFsSeek(handle, 2, 0);
  EXPECT_EQ(MediaMemFsSeek(handle, -5, 1), 0);
  EXPECT_EQ(MediaMemFsControl(handle, 302, 0, 0), 5000);
  EXPECT_EQ(MediaMemFsControl(handle, 301, 0, 0), 0);
  MediaMemFsSeek(handle, 2, 0);
  MediaMemFsSetSectorSize(handle, 512);
  // The position keeps its byte offset when the sector size changes: sector 2 of 2048 bytes is
  // byte 4096, which is sector 8 of 512 bytes.
  EXPECT_EQ(MediaMemFsTell(handle), 8);
  EXPECT_EQ(rex::GuestPtr<MediaMemFsHandle>(handle)->sector_count, (5000 + 511) / 512);
  MediaMemFsClose(handle);
  EXPECT_TRUE(TakeReports().empty());
}

TEST_F(MediaMemDevice, RefusesWritesUnregisteredRegionsAndAFullTable) {
  GuestBuffer region(4096);
  ASSERT_EQ(MediaMemFsAddRegion(region, 4096), 0);
  EXPECT_EQ(MediaMemFsOpen(GuestBuffer(Name(region, 4096)), 0, 1), 0u) << "writing";
  // The whole range must lie inside a registered region, so a size of 4097 is refused although the
  // start is registered.
  EXPECT_EQ(MediaMemFsOpen(GuestBuffer(Name(region, 4097)), 0, 0), 0u) << "one byte past the region";
  EXPECT_EQ(MediaMemFsOpen(GuestBuffer(Name(0x82000000, 16)), 0, 0), 0u) << "never registered";
  EXPECT_EQ(TakeReports().size(), 3u);
  for (int i = 0; i < kMediaMemFsHandleCount; ++i) ASSERT_NE(MediaMemFsOpen(GuestBuffer(Name(region, 16)), 0, 0), 0u);
  EXPECT_EQ(MediaMemFsOpen(GuestBuffer(Name(region, 16)), 0, 0), 0u) << "the 81st open";
  EXPECT_EQ(TakeReports().size(), 1u);
  // The size has nine digits, and only the low 32 bits of 0x123456789 remain.
  EXPECT_EQ(MediaMemFsGetFileSize(GuestBuffer("00000100?123456789")), 0x23456789)
      << "an 18-character name still parses";
  EXPECT_EQ(TakeReports().size(), 1u) << "and is reported as too long";
  MediaMemFsRemoveRegion(region);
}

}  // namespace
