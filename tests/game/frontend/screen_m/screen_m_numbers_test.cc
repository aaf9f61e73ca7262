// Screen M's number rows and draws: which digit images a value shows in which
// slots, where each digit lands from its anchor, the pair's two batches, each
// image centred on its own point at its own size (a picture its file does not
// hold left out), and the panel's backdrop, square and fading band.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "game/frontend/screen_m/screen_m_draws.h"
#include "game/frontend/screen_m/screen_m_numbers.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "game/script/flow/event_resources.h"
#include "game/ui/sprite/sprite_elements.h"
#include "tests/game/frontend/screen_m/screen_m_fixture.h"

namespace {

// Builds a sprite group with three anchor elements, lets the number setters fill the slots after
// them, and reads back which image each slot shows and where it sits. The draw tests leave the
// group alone: they write image numbers and file blocks into the screen's resource blocks, empty
// the list of drawn batches, make one draw call and measure the vertices that come out. Those
// tests put the blocks back to their empty state at the end, because the file blocks they point to
// were planted by hand.
class ScreenMNumbersTest : public qvr1::testing::ScreenMFixture {
 protected:
  void SetUp() override {
    ScreenMFixture::SetUp();
    const uint32_t sheet = StoredLayoutSheet();
    // The sheet is relocated before the group is created from it, since the group's elements are
    // looked up through the sheet's image table.
    ShapeDataRelocate(sheet);
    group_ = SpriteGroupCreate(TexturePackage(), sheet, screen_m::kGroupParam, screen_m::kTallySlots,
                               screen_m::kElementPriority);
    // SpriteCreate and SpriteSetFrame take no group argument and work on the current one, so this
    // has to come before the anchors are made.
    SpriteGroupSetCurrent(group_);
    for (const auto& [anchor, image] : {std::pair{1, 21}, std::pair{8, 27}, std::pair{40, 24}}) {
      SpriteCreate(anchor, image, 3, 0);
      // The frame number is one above the image number: anchor 8 is given 28 here and counts as
      // showing image 27 in the position test.
      SpriteSetFrame(anchor, image + 1);
    }
  }
  void TearDown() override {
    SpriteGroupDestroy(group_);
    ScreenMFixture::TearDown();
  }
  // Reads six neighbouring slots, one for each column of a number row, with the ones first and -1
  // for an empty column.
  std::vector<int32_t> Images(int32_t first) const {
    std::vector<int32_t> images;
    for (int32_t slot = first; slot < first + 6; ++slot) images.push_back(ImageOf(group_, slot));
    return images;
  }
  SpriteSlot& Slot(int32_t slot) const { return SpriteSlotAt(SpriteSlotOf(group_, slot, "numbers test")); }

  uint32_t group_ = 0;
};

TEST_F(ScreenMNumbersTest, AValueShowsItsDigitsFromTheOnesWithoutLeadingZeros) {
  enum Member { kA, kB, kC };
  struct Case {
    const char* name;
    Member member;
    int32_t show_zero, value;
    int32_t first_slot;
    std::vector<int32_t> images;
  };
  // Digit d is image 29 + d for A and C and 39 + d for B, listed from the ones upwards. So 305
  // gives 34, 29, 32, where the inner zero is kept and the three columns above stay empty. For
  // 1234567 the leading 1 does not fit, and 7, 6, 5, 4, 3, 2 give 46 down to 41.
  const Case cases[] = {
      {"A hides a zero", kA, 0, 0, 2, {-1, -1, -1, -1, -1, -1}},
      {"A shows a zero when asked", kA, 1, 0, 2, {29, -1, -1, -1, -1, -1}},
      {"B always shows the ones", kB, 0, 0, 9, {39, -1, -1, -1, -1, -1}},
      {"three digits", kA, 0, 305, 2, {34, 29, 32, -1, -1, -1}},
      {"the lowest six digits", kB, 0, 1234567, 9, {46, 45, 44, 43, 42, 41}},
      {"C over the same slots as A", kC, 0, 999999, 2, {38, 38, 38, 38, 38, 38}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TaskRunAll();  // gives back the records of the elements replaced so far
    // A longer number first, so that the row's emptied columns show.
    ScreenMNumberSetA(1, 888888);
    ScreenMNumberSetB(888888);
    if (c.member == kA) ScreenMNumberSetA(c.show_zero, c.value);
    if (c.member == kB) ScreenMNumberSetB(c.value);
    if (c.member == kC) ScreenMNumberSetC(c.value);
    EXPECT_EQ(Images(c.first_slot), c.images);
  }
}

TEST_F(ScreenMNumbersTest, EachDigitSitsAtItsColumnsOffsetFromTheAnchor) {
  // 4321 puts digit c + 1 into column c, so the image shown there is 40 + c while the column's
  // offset comes from image 39 + c. An offset taken from the digit's own image would land 4 too
  // far right and fail.
  ScreenMNumberSetB(4321);
  // The layout sheet places image i at (4i, 2i): anchor 8 shows image 27, column c's offset is image 39 + c's.
  for (int32_t column = 0; column < 4; ++column) {
    SCOPED_TRACE(column);
    const SpriteSlot& slot = Slot(9 + column);
    // For column 0 this is 108 + 156 = 264, and the height below is 54 + 78 = 132.
    EXPECT_FLOAT_EQ(slot.position_x, 4.0f * 27 + 4.0f * static_cast<float>(39 + column));
    EXPECT_FLOAT_EQ(slot.position_y, 2.0f * 27 + 2.0f * static_cast<float>(39 + column));
  }
}

TEST_F(ScreenMNumbersTest, ThePairDrawsBothImagesCentredEvenWhenTransparent) {
  rex::Store<float>(screen_m::kPairX, 320.0f);
  rex::Store<float>(screen_m::kPairY0, 100.0f);
  rex::Store<float>(screen_m::kPairY1, 300.0f);
  ScreenMRes& block = *gScreenMRes;
  block.head.data[2] = TexturePackage();
  block.pair_images[0] = 4;
  block.pair_images[1] = 5;
  // Alpha 0 must not make the draw skip its work: two batches are still expected.
  block.pair_alpha = 0.0f;
  // Throws away what was drawn earlier, so that the next call returns the pair's batches alone.
  TakeDrawnBatches();
  ScreenMDrawPair(0, 0);
  const auto batches = TakeDrawnBatches();
  ASSERT_EQ(batches.size(), 2u);
  // Texture t is 10 + 2t wide and 6 high.
  const struct { float width, y; } expected[2] = {{18.0f, 100.0f}, {20.0f, 300.0f}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const auto& v : batches[i].vertices) {
      left = std::min(left, v.x), right = std::max(right, v.x);
      top = std::min(top, v.y), bottom = std::max(bottom, v.y);
    }
    // Image 4 is 18 wide, so its edges lie at 311 and 329 around the centre 320; its height of 6
    // puts them at 97 and 103 around 100.
    EXPECT_FLOAT_EQ(left, 320.0f - expected[i].width / 2);
    EXPECT_FLOAT_EQ(right, 320.0f + expected[i].width / 2);
    EXPECT_FLOAT_EQ(top, expected[i].y - 3.0f);
    EXPECT_FLOAT_EQ(bottom, expected[i].y + 3.0f);
  }
  *gScreenMRes = ScreenMRes{};
}

TEST_F(ScreenMNumbersTest, ThePairLeavesOutThePicturesItsFileDoesNotHold) {
  // A file whose image offset table lies far outside its block.
  const uint32_t outside = PoolAlloc(sizeof(SpriteSheet), 0, 0, 0);
  *rex::GuestPtr<SpriteSheet>(outside) = SpriteSheet{};
  // With a count of 8, images 0 and 1 pass the count check, so it is the table's position outside
  // the block that has to keep them from being drawn.
  rex::GuestPtr<SpriteSheet>(outside)->image_offset_count = 8;
  rex::GuestPtr<SpriteSheet>(outside)->image_offsets = 0x7FFFFFF0u;
  // The first two cases pair one bad image with one good one, in either order, and expect one
  // batch: a picture that is left out must not take its partner with it.
  const struct {
    const char* name;
    uint32_t pictures;
    uint32_t images[2];
    size_t batches;
  } cases[] = {{"an image past the file's count", TexturePackage(), {4, 999}, 1},
               {"a negative image", TexturePackage(), {0xFFFFFFFFu, 5}, 1},
               {"a table outside the file", outside, {0, 1}, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScreenMRes& block = *gScreenMRes;
    block.head.data[2] = c.pictures;
    block.pair_images[0] = c.images[0];
    block.pair_images[1] = c.images[1];
    TakeDrawnBatches();
    ScreenMDrawPair(0, 0);
    EXPECT_EQ(TakeDrawnBatches().size(), c.batches);
  }
  *gScreenMRes = ScreenMRes{};
  PoolFree(outside);
}

TEST_F(ScreenMNumbersTest, ThePanelDrawsItsBackdropSquareAndBandAndLeavesTheOffsetAsItWas) {
  rex::Store<float>(screen_m::kBandTop, 400.0f);
  rex::Store<float>(screen_m::kPanelHalf, -10.0f);
  rex::Store<float>(screen_m::kPanelFar, 10.0f);
  rex::Store<float>(screen_m::kPanelTexels, 64.0f);
  ScreenM2Block().head.data[0] = TexturePackage();
  // Scale 1 with a horizontal offset of 5, so a shape 640 wide that follows the offset spans 5 to
  // 645.
  SetScreen(1.0f, 1.0f, 5.0f, 0.0f);
  TakeDrawnBatches();
  rex::GuestLocal<Vec4> position;
  *position = {100.0f, 50.0f, 0.0f, 1.0f};
  ScreenMDrawPanel(position.address());
  const auto batches = TakeDrawnBatches();
  ASSERT_EQ(batches.size(), 3u);
  const auto extent = [](const qvr1::testing::DrawnBatch& batch) {
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const auto& v : batch.vertices) {
      left = std::min(left, v.x), right = std::max(right, v.x);
      top = std::min(top, v.y), bottom = std::max(bottom, v.y);
    }
    return std::array<float, 4>{left, right, top, bottom};
  };
  EXPECT_EQ(extent(batches[0]), (std::array<float, 4>{5.0f, 645.0f, 0.0f, 480.0f})) << "the backdrop, offset";
  EXPECT_EQ(batches[1].vertices.size(), 4u) << "the square's four corners";
  // The band comes after the square, so finding it at 5 again shows that drawing the square did
  // not lose the offset.
  EXPECT_EQ(extent(batches[2]), (std::array<float, 4>{5.0f, 645.0f, 400.0f, 480.0f})) << "the band, offset again";
  // The colour's top byte is its alpha. The band's corners lie at 400 and 480, and 440 separates
  // the clear upper ones from the opaque lower ones.
  for (const auto& v : batches[2].vertices) EXPECT_EQ(v.colour >> 24, v.y < 440.0f ? 0u : 0xFFu) << "clear to black";
  ScreenM2Block() = ScreenM2Res{};
}

}  // namespace
