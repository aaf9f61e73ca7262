// Sprite-sheet relocation on sheets in memory pool blocks: a sound sheet is
// rebased once; a sheet whose table, offsets or key tables leave its block is
// refused and left as it was.
#include "game/ui/draw_list/sprite_sheet.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "game/render/resources/pool.h"
#include "game/render/shapes/shape_data.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"

namespace {

constexpr uint32_t kSheetBytes = 256;
constexpr uint32_t kTableOffset = 64;  // two image entries at +64 and +128

class SpriteSheetTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    PoolCreate(0x10000);
    Fresh();
  }
  // A sound sheet of two images in a new pool block.
  void Fresh() {
    PoolReset();
    sheet_ = PoolAlloc(kSheetBytes, 0, 0, 0);
    sdk::crt::memset(sheet_, 0, kSheetBytes);
    SpriteSheet& s = Sheet();
    s.marker = kSpriteSheetStored;
    s.image_count = 2;
    s.image_table = kTableOffset;
    s.image_offset_count = 1;
    s.image_offsets = 200;
    for (uint32_t i = 0; i < 2; ++i) {
      // The memset left both key counts at zero, so these tables are empty and may lie close
      // together or share bytes with the offset table at 200. A case that raises a count decides
      // how far its table reaches.
      Entry(i).frame_keys = 192 + 16 * i;
      Entry(i).part_keys = 224 + 8 * i;
    }
  }
  void TearDown() override {
    sdk::crt::free(gPoolState->buffer);
    GuestTest::TearDown();
  }

 public:
  // The sheet's fields, which the cases below spoil.
  SpriteSheet& Sheet() const { return *rex::GuestPtr<SpriteSheet>(sheet_); }
  // Goes by the fixed offset, not by the header's image_table, so it finds the entry before and
  // after relocation and in the cases that spoil that field.
  ShapeEntry& Entry(uint32_t i) const {
    return *rex::GuestPtr<ShapeEntry>(sheet_ + kTableOffset + i * sizeof(ShapeEntry));
  }

 protected:
  // Returns a copy, so comparing it with a later one shows a change to any byte of the sheet.
  std::vector<uint8_t> Bytes() const {
    return std::vector<uint8_t>(rex::GuestPtr(sheet_), rex::GuestPtr(sheet_) + kSheetBytes);
  }

  uint32_t sheet_ = 0;
};

TEST_F(SpriteSheetTest, RebasesTheImageTableAndEachImagesTablesOnce) {
  // 192 + 2 x 32 = 256, the size of the block: a table may end exactly where the block does.
  Entry(0).frame_key_count = 2;  // two frame keys end with the sheet
  SpriteSheetRelocate(sheet_);
  EXPECT_EQ(Sheet().marker, kSpriteSheetRelocated);
  EXPECT_EQ(Sheet().image_table, sheet_ + kTableOffset);
  EXPECT_EQ(Entry(0).frame_keys, sheet_ + 192);
  EXPECT_EQ(Entry(1).frame_keys, sheet_ + 208);
  EXPECT_EQ(Entry(1).part_keys, sheet_ + 232);
  EXPECT_EQ(Sheet().image_offsets, 200u) << "the image offset table stays relative";
  const std::vector<uint8_t> once = Bytes();
  SpriteSheetRelocate(sheet_);
  EXPECT_EQ(Bytes(), once) << "a relocated sheet is left alone";
  // The marker is the sheet's first byte, so this store changes the marker and leaves the rest as
  // relocated.
  rex::Store<uint8_t>(sheet_, 'X');
  const std::vector<uint8_t> other = Bytes();
  SpriteSheetRelocate(sheet_);
  EXPECT_EQ(Bytes(), other) << "so is a sheet of another marker";
}

TEST_F(SpriteSheetTest, CountsOfNoneOrBelowRebaseOnlyTheTable) {
  for (int32_t count : {0, -3}) {
    Fresh();
    Sheet().image_count = count;
    SpriteSheetRelocate(sheet_);
    EXPECT_EQ(Sheet().marker, kSpriteSheetRelocated);
    EXPECT_EQ(Sheet().image_table, sheet_ + kTableOffset);
    // With no image counted, the entries are not visited and their key tables stay offsets.
    EXPECT_EQ(Entry(0).frame_keys, 192u);
  }
}

TEST_F(SpriteSheetTest, HostileSheetsAreRefusedAndLeftUnchanged) {
  struct Case {
    const char* what;
    void (*spoil)(SpriteSheetTest&);
  };
  // The limits are tight: three frame keys would end at 192 + 96 = 288 and one part key at 232 +
  // 48 = 280, both past 256. The count 0x4000001 times 64 bytes is 0x100000040, which cut to 32
  // bits is 64 and would seem to fit. The part table at 256 is refused even though it holds no
  // keys.
  const Case cases[] = {
      {"an image table outside the block", [](SpriteSheetTest& t) { t.Sheet().image_table = 0x10000; }},
      {"more images than the block holds", [](SpriteSheetTest& t) { t.Sheet().image_count = 1000; }},
      {"a count that wraps the table's size", [](SpriteSheetTest& t) { t.Sheet().image_count = 0x4000001; }},
      {"a frame table outside the block", [](SpriteSheetTest& t) { t.Entry(1).frame_keys = 0xFFFFFFF0; }},
      {"a part table outside the block", [](SpriteSheetTest& t) { t.Entry(0).part_keys = kSheetBytes; }},
      {"more frame keys than the block holds", [](SpriteSheetTest& t) { t.Entry(0).frame_key_count = 3; }},
      {"more part keys than the block holds", [](SpriteSheetTest& t) { t.Entry(1).part_key_count = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    c.spoil(*this);
    const std::vector<uint8_t> before = Bytes();
    // A new capture for each case, so a line logged for an earlier one cannot satisfy the check
    // below.
    qvr1::testing::LogCapture log;
    SpriteSheetRelocate(sheet_);
    EXPECT_TRUE(log.ContainsPrefix("SpriteSheetRelocate: the file at"));
    EXPECT_EQ(Bytes(), before);
  }
}

TEST_F(SpriteSheetTest, ASheetOutsideThePoolOrNoneAtAllIsRefused) {
  qvr1::testing::LogCapture log;
  const uint32_t loose = sdk::crt::malloc(kSheetBytes);
  sdk::crt::memset(loose, 0, kSheetBytes);
  // Only the marker is set and the image count is zero, so the refusal comes from where the sheet
  // lies, not from its key tables.
  rex::Store<uint8_t>(loose, kSpriteSheetStored);
  SpriteSheetRelocate(loose);
  EXPECT_EQ(rex::Load<uint8_t>(loose), kSpriteSheetStored);
  EXPECT_TRUE(log.ContainsPrefix("SpriteSheetRelocate: the file at"));
  sdk::crt::free(loose);
  SpriteSheetRelocate(0);
  EXPECT_TRUE(log.ContainsPrefix("SpriteSheetRelocate: no sheet was given"));
}

}  // namespace
