// The bounded look-ups of a sheet's images: what they find in a sound sheet,
// and that a damaged or hostile sheet (tables and records that leave its
// loaded file, a sheet whose relocation was refused) finds nothing; the file
// is the bytes its load counted, or the block of a file its owner holds, and
// a sheet still loading finds nothing.
#include "game/scene/flow_screen/sprite_sheet_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/core/data/prepared_blocks.h"
#include "game/render/resources/pool.h"
#include "game/scene/flow_screen/sprite_sheet_records.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/guest/guest_test.h"

namespace {

constexpr uint32_t kSheetBytes = 256;
constexpr uint32_t kOffsetTable = 32;  // two entries: image 0 at 64, image 1 none
constexpr uint32_t kImageTable = 128;  // two 64-byte entries, to the block's end

SpriteSheet& Header(uint32_t sheet) { return *rex::GuestPtr<SpriteSheet>(sheet); }

class SpriteSheetLookupTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    PoolCreate(4096);
    sheet_ = FreshSheet();
  }
  void TearDown() override {
    sdk::crt::free(gPoolState->buffer);
    GuestTest::TearDown();
  }
  // A relocated sheet `at` bytes into a pool block of its own that it fills to
  // the end, in an emptied pool, known as relocated as SpriteSheetRelocate
  // leaves it.
  static uint32_t FreshSheet(uint32_t at = 0) {
    PoolReset();
    const uint32_t block = PoolAlloc(at + kSheetBytes, 0, 0, 0);
    std::fill_n(rex::GuestPtr<uint8_t>(block), at + kSheetBytes, uint8_t{0});
    const uint32_t sheet = block + at;
    SpriteSheet& header = Header(sheet);
    header.marker = kSpriteSheetRelocated;
    header.image_count = 2;
    header.image_table = sheet + kImageTable;
    header.image_offset_count = 2;
    header.image_offsets = kOffsetTable;
    rex::Store<uint32_t>(sheet + kOffsetTable, 64);
    PreparedBlockRecord(sheet);
    return sheet;
  }

  uint32_t sheet_ = 0;
};

TEST_F(SpriteSheetLookupTest, ImageRecordsAreFoundOnlyInsideTheSheet) {
  struct Case {
    const char* what;
    std::function<void(uint32_t sheet)> damage;
    int32_t index;
    bool found;
  };
  const auto record_at = [](uint32_t offset) {
    return [offset](uint32_t sheet) { rex::Store<uint32_t>(sheet + kOffsetTable, offset); };
  };
  const Case cases[] = {
      {"a listed image", [](uint32_t) {}, 0, true},
      {"an entry of 0: no image", [](uint32_t) {}, 1, false},
      {"past the table's count", [](uint32_t) {}, 2, false},
      {"a negative index", [](uint32_t) {}, -1, false},
      {"a record ending at the block's end", record_at(kSheetBytes - 20), 0, true},
      {"a record past the block's end", record_at(kSheetBytes - 19), 0, false},
      {"an offset that wraps the address space", record_at(0xFFFFFFF0u), 0, false},
      {"a table past the block's end", [](uint32_t sheet) { Header(sheet).image_offsets = kSheetBytes - 2; }, 0, false},
      {"a count that reaches past the block", [](uint32_t sheet) { Header(sheet).image_offset_count = 0x7FFFFFFF; }, 60,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint32_t sheet = FreshSheet();
    c.damage(sheet);
    const uint32_t record = SpriteSheetImageRecordOf(sheet, c.index);
    EXPECT_EQ(record != 0, c.found);
    if (c.found) {
      EXPECT_EQ(record, sheet + rex::Load<uint32_t>(sheet + kOffsetTable));
    }
  }
}

TEST_F(SpriteSheetLookupTest, ASheetIsReadInsideTheLoadedFileThatHoldsIt) {
  // A handle's file ends where its load's count ends, though its block runs
  // on; a block a load still fills holds no sheet yet; a sheet inside a larger
  // file (a chunk of a package) reads to that file's end.
  constexpr uint32_t kCounted = 160;
  constexpr uint32_t kChunkAt = 256;
  struct Case {
    const char* what;
    uint32_t at;       // the sheet's offset in its block
    uint32_t counted;  // the bytes the handle over the block counts; 0: no handle
    int32_t state;
    uint32_t record;  // image 0's record, from the sheet
    bool found;
  };
  const Case cases[] = {
      {"a record ending where the load's bytes end", 0, kCounted, kLoadDone, kCounted - 20, true},
      {"a record past them, inside the block", 0, kCounted, kLoadDone, kCounted - 19, false},
      {"the block a load still fills", 0, kSheetBytes, kLoadBusy, 64, false},
      {"a chunk of a file its owner holds, to the file's end", kChunkAt, 0, kLoadDone, kSheetBytes - 20, true},
      {"a chunk's record past the file's end", kChunkAt, 0, kLoadDone, kSheetBytes - 19, false},
      {"a chunk of a handle's file", kChunkAt, kChunkAt + kCounted, kLoadDone, kCounted - 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const qvr1::testing::LoaderPools loader;
    const uint32_t sheet = FreshSheet(c.at);
    rex::Store<uint32_t>(sheet + kOffsetTable, c.record);
    if (c.counted != 0) LoadedDataAt(qvr1::testing::LoaderPools::Handle(1, sheet - c.at, c.counted)).state = c.state;
    EXPECT_EQ(SpriteSheetImageRecordOf(sheet, 0), c.found ? sheet + c.record : 0u);
  }
}

TEST_F(SpriteSheetLookupTest, ImageEntriesNeedARelocatedSheetAndStayInsideIt) {
  EXPECT_EQ(SpriteSheetImageEntryOf(sheet_, 1), sheet_ + kImageTable + 64);
  EXPECT_EQ(SpriteSheetImageEntryOf(sheet_, 2), 0u) << "past the image count";
  Header(sheet_).image_table = sheet_ + kImageTable + 1;
  EXPECT_EQ(SpriteSheetImageEntryOf(sheet_, 1), 0u) << "the last entry would leave the block";
  Header(sheet_).image_table = kImageTable;
  PreparedBlocksForget(sheet_, 1);
  EXPECT_EQ(SpriteSheetImageEntryOf(sheet_, 0), 0u) << "a sheet this run did not relocate holds offsets, marker or not";
}

TEST_F(SpriteSheetLookupTest, ASheetOutsideThePoolFindsNothing) {
  const uint32_t heap = sdk::crt::calloc(1, kSheetBytes);
  std::copy_n(rex::GuestPtr<uint8_t>(sheet_), kSheetBytes, rex::GuestPtr<uint8_t>(heap));
  EXPECT_EQ(SpriteSheetImageRecordOf(heap, 0), 0u);
  EXPECT_EQ(SpriteSheetImageRecordOf(0, 0), 0u);
  sdk::crt::free(heap);
}

}  // namespace
