/*
 * Fills a display configuration record in guest memory, passes its address to DrawConfigSet or
 * DrawConfigInit, and checks the values written back to the record and to the display globals. The
 * fixture builds a minimal renderer whose table has just three slots filled, one recording the
 * pair it receives and two returning a fixed extent. A table of cases covers the derived sizes and
 * flags, and separate tests cover the initial set-up and the one-time sizing of the part queues.
 * The list of pairs is shared by all tests and is cleared in SetUp.
 */
#include "game/render/view/display_config.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "game/core/constants.h"
#include "game/platform/renderer/renderer_slots.h"
#include "game/platform/system/system_object.h"
#include "game/render/view/part_queues.h"
#include "game/render/view/render_settings.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/guest/guest_test.h"

// The renderer's pair setting, where the display configuration hands its pair.
std::vector<std::vector<int32_t>>& PairsSet() {
  static std::vector<std::vector<int32_t>> pairs;
  return pairs;
}
// Each call adds one entry, so comparing the whole list checks the number of calls as well as the
// values.
void DisplayTestSetPair(uint32_t, int32_t a, int32_t b) { PairsSet().push_back({a, b}); }
REX_FUNC(DisplayTestSetPair);
// The output's extents, which applying the default settings asks for.
float DisplayTestExtent(uint32_t) { return 1.0f; }
REX_FUNC(DisplayTestExtent);

namespace {

constexpr int32_t kScreenWidth = 1280;
constexpr int32_t kScreenHeight = 720;

class DisplayConfigTest : public qvr1::testing::GuestTest {
 protected:
  // The part queues are constructed before any test calls DrawConfigSet, because that call may
  // size them.
  void SetUp() override {
    GuestTest::SetUp();
    PartQueuesConstruct();
    config() = DisplayConfig{};
    PairsSet().clear();
    // The table lies right behind the object's first word in the same region, so slot k is at
    // offset 4 + 4k. The first word must hold the table's address for calls through the renderer
    // to find it.
    const uint32_t table = renderer_.address() + 4;
    rex::Store(renderer_.address(), table);
    rex::Store(table + kRenderSlotSetFinalPassArgs * 4, rex::GuestAddressOfFunction<&DisplayTestSetPair>());
    rex::Store(table + kRenderSlotGetAspectX * 4, rex::GuestAddressOfFunction<&DisplayTestExtent>());
    rex::Store(table + kRenderSlotGetAspectY * 4, rex::GuestAddressOfFunction<&DisplayTestExtent>());
    gSystem->renderer.object = renderer_.address();
  }
  // Queues that were sized own a block from the guest C runtime, which is freed before the base
  // fixture goes. An address of 0 means the queue was never sized.
  void TearDown() override {
    for (const PartQueue& queue : gPartQueues->queue) {
      if (queue.entries != 0) sdk::crt::free(queue.entries);
    }
    GuestTest::TearDown();
  }

  // A reference straight into guest memory: what a test writes is what the call reads, and the
  // call's results show in it without a copy.
  DisplayConfig& config() const { return *rex::GuestPtr<DisplayConfig>(record_.address()); }
  uint32_t record() const { return record_.address(); }

  qvr1::testing::GuestRegion record_{sizeof(DisplayConfig)};
  qvr1::testing::GuestRegion renderer_{4 + 4 * kRenderSlotCount};
};

// A record and what DrawConfigSet derives from it; a size-from-screen record
// takes its size from the 1280 x 720 screen its settings give, the others give theirs.
struct DisplayCase {
  std::string name;
  int8_t mode;
  uint8_t size_from_screen;
  uint8_t option;
  // With size from screen in modes 2 and 3, 448 lines or more set flag A and 447 or fewer set flag
  // B; the option adds flag B to flag A. Mode 0 clears both, and a record that gives its own size
  // keeps its flags.
  int16_t lines;
  uint8_t format;  // the colour format with size from screen, else the record's
  uint8_t given_flag_a, given_flag_b;
  int16_t given_width, given_height;
  // Expected:
  uint8_t flag_a, flag_b;
  // The pitch is the width rounded up, 1000 to 1024, while 640 stays. The scaled height is halved
  // only if both flags are set: 600 becomes 300, but 3 with one flag stays 3.
  int32_t width, pitch, height, scaled_height;
  // Pixels are pitch times unscaled height, 1024 * 600 = 614400, and four bytes each make 2457600.
  // Format 5 counts one byte per pixel for the buffer yet leaves the stored byte count untouched.
  uint32_t pixels, buffer_size;
  uint8_t bytes_per_pixel;  // kKept: the value before the call
};

constexpr uint8_t kKept = 0x5A;

const DisplayCase kDisplayCases[] = {
    {"Mode2FullHeight", 2, 1, 0, 480, 1, 0, 0, 0, 0, 1, 0, 1280, 1280, 720, 720, 921600, 3686400, 4},
    {"Mode2ShortHeight", 2, 1, 0, 400, 1, 0, 0, 0, 0, 0, 1, 1280, 1280, 720, 720, 921600, 3686400, 4},
    {"Mode2Lines448", 2, 1, 0, 448, 1, 0, 0, 0, 0, 1, 0, 1280, 1280, 720, 720, 921600, 3686400, 4},
    {"Mode3Lines447", 3, 1, 0, 447, 1, 0, 0, 0, 0, 0, 1, 1280, 1280, 720, 720, 921600, 3686400, 4},
    {"Mode3WithOptionScalesHeight", 3, 1, 1, 480, 0, 0, 0, 0, 0, 1, 1, 1280, 1280, 720, 360, 921600, 3686400, 4},
    {"Mode0ClearsFlags", 0, 1, 1, 480, 1, 1, 1, 0, 0, 0, 0, 1280, 1280, 720, 720, 921600, 3686400, 4},
    {"GivenSizePitchRoundsUp", 0, 0, 0, 0, 0, 1, 1, 1000, 600, 1, 1, 1000, 1024, 600, 300, 614400, 2457600, 4},
    {"GivenSizeNoFlagsNotScaled", 2, 0, 1, 0, 1, 1, 0, 64, 3, 1, 0, 64, 64, 3, 3, 192, 768, 4},
    {"Format2TwoBytes", 0, 0, 0, 0, 2, 0, 0, 640, 480, 0, 0, 640, 640, 480, 480, 307200, 614400, 2},
    {"Format10TwoBytes", 0, 0, 0, 0, 10, 0, 0, 640, 480, 0, 0, 640, 640, 480, 480, 307200, 614400, 2},
    {"Format5KeepsBytesPerPixel", 0, 0, 0, 0, 5, 0, 0, 640, 480, 0, 0, 640, 640, 480, 480, 307200, 307200, kKept},
};

TEST_F(DisplayConfigTest, DerivesFlagsSizesAndBufferFromTheRecord) {
  for (const DisplayCase& c : kDisplayCases) {
    SCOPED_TRACE(c.name);
    DisplayConfig& record = config();
    record.mode = c.mode;
    record.size_from_screen = c.size_from_screen;
    record.settings.reduced_height = c.option;
    // The format field that the case must not use gets 0x77, so reading the wrong one shows up in
    // the format check.
    record.settings.colour_format = c.size_from_screen == 1 ? c.format : 0x77;
    record.settings.height = c.lines;
    // The screen the settings give: their virtual size.
    record.settings.use_virtual_size = 1;
    record.settings.virtual_width = kScreenWidth;
    record.settings.virtual_height = kScreenHeight;
    record.flag_a = c.given_flag_a;
    record.flag_b = c.given_flag_b;
    record.format = c.size_from_screen == 1 ? 0x77 : c.format;
    record.width = c.given_width;
    record.height = c.given_height;
    *gDisplayBytesPerPixel = kKept;

    // The local reference named record hides the method of the same name, hence the explicit this.
    DrawConfigSet(this->record());

    EXPECT_EQ(record.flag_a, c.flag_a);
    EXPECT_EQ(record.flag_b, c.flag_b);
    EXPECT_EQ(record.format, c.format);
    EXPECT_EQ(record.width, c.width);
    EXPECT_EQ(record.height, c.height);
    EXPECT_EQ(*gDisplayMode, c.mode);
    EXPECT_EQ(*gDisplaySizeFromScreen, c.size_from_screen);
    EXPECT_EQ(*gDisplayFlagA, c.flag_a);
    EXPECT_EQ(*gDisplayFlagB, c.flag_b);
    EXPECT_EQ(*gDisplayWidth, c.width);
    EXPECT_EQ(*gDisplayPitch, c.pitch);
    EXPECT_EQ(*gDisplayHeight, c.height);
    EXPECT_EQ(*gDisplayHeightScaled, c.scaled_height);
    EXPECT_EQ(*gDisplayPixelCount, c.pixels);
    EXPECT_EQ(*gDisplayBufferSize, c.buffer_size);
    EXPECT_EQ(*gDisplayFormat, c.format);
    EXPECT_EQ(*gDisplayBytesPerPixel, c.bytes_per_pixel);
    const float scale = c.mode == 3 ? qvr1::core::kDisplayMode3Scale : 1.0f;
    EXPECT_EQ(gDisplayScale->scale[0], scale);
    EXPECT_EQ(gDisplayScale->scale[1], scale);
  }
}

TEST_F(DisplayConfigTest, InitAppliesTheSettingsThenHandsThePairToThePlatform) {
  DisplayConfig& record = config();
  record.settings = {1, 2, 3, 4, 640, 480, -320, 240};
  record.width = 640;
  record.height = 480;
  // Counters start away from zero so that the zeros checked at the end must come from the
  // initialisation.
  gDisplayCounters->word[0] = 7;
  gDisplayCounters->word[1] = 8;
  *gDisplayFrameValue = 9;
  // Guest memory is big-endian: 640 is stored as 02 80 and -320 as FE C0.
  const uint8_t settings_image[] = {1, 2, 3, 4, 0x02, 0x80, 0x01, 0xE0, 0xFE, 0xC0, 0x00, 0xF0};

  DrawConfigInit(this->record());

  EXPECT_EQ(std::memcmp(gDefaultRenderSettings.get(), settings_image, sizeof(settings_image)), 0);
  // The default settings were applied: the frame takes their display size, and the
  // virtual size of byte +3.
  EXPECT_EQ(*gFrameDisplayWidth, 640.0f);
  EXPECT_EQ(*gFrameDisplayHeight, 480.0f);
  EXPECT_EQ(*gScreenWidthCurrent, -320);
  EXPECT_EQ(*gScreenHeightCurrent, 240);
  EXPECT_EQ(PairsSet(), (std::vector<std::vector<int32_t>>{{0, 0}}));
  EXPECT_EQ(*gDisplayTimeScale, 1.0f);
  EXPECT_EQ(gDisplayCounters->word[0], 0u);
  EXPECT_EQ(gDisplayCounters->word[1], 0u);
  EXPECT_EQ(*gDisplayFrameValue, 0u);
}

TEST_F(DisplayConfigTest, PartQueuesAreSizedOnceFromTheFirstPositiveCapacity) {
  // Zero and negative capacities leave the queues unset, so a later positive one can still size
  // them.
  for (const int16_t unusable : {0, -1, -300}) {
    SCOPED_TRACE(unusable);
    config().part_queue_capacity = unusable;
    DrawConfigSet(record());
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(gPartQueueCapacity->capacity[i], kPartQueueUnset);
      EXPECT_EQ(gPartQueues->queue[i].entries, 0u);
    }
  }

  // Stale counts are planted to show that sizing a queue also empties it.
  gPartQueues->queue[0].count = 5;
  gPartQueues->queue[1].count = 6;
  config().part_queue_capacity = 128;
  DrawConfigSet(record());
  // Copied by value, as the entry addresses are compared again after the next DrawConfigSet.
  const PartQueues sized = *gPartQueues;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(gPartQueueCapacity->capacity[i], 128);
    EXPECT_EQ(sized.queue[i].count, 0);
    ASSERT_NE(sized.queue[i].entries, 0u);
    // An entry takes 8 bytes, so 128 need at least 1024; the allocator may report more, hence no
    // exact match.
    EXPECT_GE(sdk::crt::_msize(sized.queue[i].entries), 128u * 8);
  }
  EXPECT_NE(sized.queue[0].entries, sized.queue[1].entries);

  // A count of 3 stands for a queue in use: the larger capacity of 512 must neither clear it nor
  // move the entries.
  gPartQueues->queue[0].count = 3;
  config().part_queue_capacity = 512;
  DrawConfigSet(record());
  EXPECT_EQ(gPartQueueCapacity->capacity[0], 128);
  EXPECT_EQ(gPartQueueCapacity->capacity[1], 128);
  EXPECT_EQ(gPartQueues->queue[0].count, 3);
  EXPECT_EQ(gPartQueues->queue[0].entries, sized.queue[0].entries);
  EXPECT_EQ(gPartQueues->queue[1].entries, sized.queue[1].entries);
}

}  // namespace
