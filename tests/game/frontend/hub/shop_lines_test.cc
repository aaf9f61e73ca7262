// Sub-screen E's line drawings into the render tests' recording renderer: the
// caption's fades (a line set with a fade-in, a fade-out into the next line,
// the removal, a line of -1 showing the next line) by its quads' alpha and
// rectangle, and the cursor lines on the cursor's row in the tint.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/core/tasks/stub_no_op.h"
#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/frontend/hub/shop/constants.h"
#include "game/frontend/hub/shop/shop_caption.h"
#include "game/frontend/hub/shop/shop_records.h"
#include "game/frontend/hub/shop/shop_sprites.h"
#include "game/frontend/hub_screens.h"
#include "game/frontend/widgets/sprite_desc.h"
#include "game/render/resources/pool.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/game/ui/test_sheets.h"

namespace {

using qvr1::testing::DrawnBatch;

// Calls two draw functions by hand on one parked task and reads back what the recorder caught.
// SetUp puts a two-image sheet behind a loader handle and writes the caption's state into the
// task's work area; a test then changes line, next or fade there, and each CaptionFrame call is
// one frame that moves the fade on. The cursor test takes its input from the screen's globals
// instead. The pool must exist before the sheet, and the task system before the task.
constexpr int32_t kLineA = 22;
constexpr int32_t kLineB = 24;

class ShopLinesTest : public qvr1::testing::BatchTest {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    TaskSystemInit(8, 8);
    if (gPoolState->buffer == 0) PoolCreate(0x10000);
    pools_.emplace(4, 4);
    // The widths differ, 40 against 60, so the width of a drawn quad alone tells which line was
    // shown.
    pack_ = qvr1::testing::PoolSheet({{kLineA, 40, 10}, {kLineB, 60, 20}});
    qvr1::testing::LoaderPools::Handle(1, pack_, PoolBlockSize(pack_), true);
    task_ = TaskCreateNamed(rex::GuestAddressOfFunction<&StubNoOp>(), 0, 0xA108, shop::kGroupBits, shop::kClassBits,
                            "shop caption");
    ScreenECaptionWork& c = Caption();
    c.package = pack_;
    c.param = 0x30000u;
    c.line = shop::kCaptionNone;
    c.next = static_cast<int16_t>(kLineA);
    // Fade 15 starts a fade-in: the tests expect alpha (15 - fade) / 15, so 15 gives nothing and 0
    // gives full. Negative values fade out, from -1 at 14 fifteenths down to -15 at nothing.
    c.fade = 15;
    c.position = Vec4{320.0f, 400.0f, 30.0f, 1.0f};
  }
  void TearDown() override {
    ScreenEReset();
    pools_.reset();
    sdk::crt::free(gTaskList->records);
    sdk::crt::free(gTaskList->free_ring);
    BatchTest::TearDown();
  }
  ScreenECaptionWork& Caption() const { return *rex::GuestPtr<ScreenECaptionWork>(task_ + kSpriteTaskWorkOffset); }
  // One frame of the caption: the width of the line drawn (0 for none) and its alpha byte.
  std::pair<float, uint32_t> CaptionFrame() {
    ScreenECaptionDraw(task_, 0);
    const std::vector<DrawnBatch> batches = TakeDrawnBatches();
    // No batch means no line. A line at alpha 0 is still expected as a quad, so {40, 0} and {0, 0}
    // are different results.
    if (batches.empty()) return {0.0f, 0};
    EXPECT_EQ(batches.size(), 1u);
    const auto& v = batches[0].vertices;
    float left = v[0].x, right = v[0].x;
    for (const auto& p : v) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      EXPECT_EQ(p.colour & 0xFFFFFFu, 0u) << "black";
    }
    return {right - left, v[0].colour >> 24};
  }
  static uint32_t Alpha(int32_t fifteenths) {
    // The cast cuts the fraction off: 1 fifteenth gives 17, 14 give 238 and 15 give 255.
    return static_cast<uint32_t>(static_cast<float>(fifteenths) / 15.0f * 255.0f);
  }

  std::optional<qvr1::testing::LoaderPools> pools_;
  uint32_t pack_ = 0;
  uint32_t task_ = 0;
};

TEST_F(ShopLinesTest, TheCaptionFadesItsLinesInAndOut) {
  const float a = 40.0f, b = 60.0f;  // the two lines' widths
  std::vector<std::pair<float, uint32_t>> frames;
  for (int f = 0; f < 17; ++f) frames.push_back(CaptionFrame());
  EXPECT_EQ(frames[0], std::make_pair(a, Alpha(0))) << "the next line shows while there is none";
  EXPECT_EQ(frames[14], std::make_pair(a, Alpha(14)));
  EXPECT_EQ(frames[15], std::make_pair(a, Alpha(15)));
  EXPECT_EQ(Caption().line, shop::kCaptionNone) << "the line stays -1 until a state sets it";

  // next still names line A here, so a width of 60 shows that a set line goes before the next one.
  Caption().line = static_cast<int16_t>(kLineB);
  Caption().fade = 15;
  EXPECT_EQ(CaptionFrame(), std::make_pair(b, Alpha(0))) << "a new line shows at once, from alpha 0";

  // From -1 the fade takes 14 frames down to 1 fifteenth (frame 13). Frame 14 swaps the line in at
  // alpha 0, and frame 15 is the first of its own fade-in, again at 0.
  Caption().fade = -1;
  Caption().next = static_cast<int16_t>(kLineA);
  frames.clear();
  for (int f = 0; f < 16; ++f) frames.push_back(CaptionFrame());
  EXPECT_EQ(frames[0], std::make_pair(b, Alpha(14)));
  EXPECT_EQ(frames[13], std::make_pair(b, Alpha(1)));
  EXPECT_EQ(frames[14], std::make_pair(a, Alpha(0))) << "alpha 0 once more as the next line takes over";
  EXPECT_EQ(frames[15], std::make_pair(a, Alpha(0)));
  EXPECT_EQ(Caption().line, kLineA);

  // With no next line the fade-out has nothing to swap in: fade stays at -15 instead of restarting
  // at 15, and the second empty frame shows that this state holds.
  Caption().next = shop::kCaptionNone;
  Caption().fade = -15;
  EXPECT_EQ(CaptionFrame().first, 0.0f) << "removed in the next frame";
  EXPECT_EQ(CaptionFrame().first, 0.0f);
  EXPECT_EQ(Caption().fade, -15);
  EXPECT_EQ(Caption().line, shop::kCaptionNone);
}

TEST_F(ShopLinesTest, TheCursorLinesStandOnTheCursorsRowInTheTint) {
  ScreenEGlobals->tint = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  // Two rows are needed to prove the pitch: row 0 alone would match a fixed position, while row 3
  // must stand three pitches lower.
  for (const int32_t row : {0, 3}) {
    SCOPED_TRACE(row);
    ScreenEGlobals->mode = row;
    ScreenECursorDraw(task_, 0);
    const std::vector<DrawnBatch> batches = TakeDrawnBatches();
    ASSERT_EQ(batches.size(), 1u);
    const auto& v = batches[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    const float top = shop::kCursorTop + static_cast<float>(row) * shop::kCursorPitch;
    EXPECT_FLOAT_EQ(v[0].y, top);
    EXPECT_FLOAT_EQ(v[1].y, top + shop::kCursorHeight);
    EXPECT_FLOAT_EQ(v[0].x, shop::kCursorLeft);
    EXPECT_FLOAT_EQ(v[2].x, shop::kCursorLeft + shop::kCursorWidth);
    EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
  }
}

}  // namespace
