/*
 * Creates texture sets and entries and reads the records back from guest memory. TextureSetCreate
 * makes a set in the pool and registers it in list b, TextureEntryCreate fills an entry and asks
 * the recording renderer for its texture, and TextureSetPut links the two by storing the entry's
 * offset from the set. gSystemWork points at the fixture's work block while a test runs, so SetUp
 * sets it before a set is made.
 */
#include <gtest/gtest.h>

#include "game/core/memory/mem_heap.h"
#include "game/core/resources/shared_ref.h"
#include "game/render/resources/pool.h"
#include "game/render/resources/system_work_textures.h"
#include "game/render/work/system_work.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/render_fixture.h"

namespace {

using rex::Load;

class TextureSetTest : public qvr1::testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    work_ = NewWorkBlock();
    *gSystemWork = work_;
  }
  void TearDown() override {
    // The work block came from the fixture's heap, so it goes back before the base TearDown.
    DeleteWorkBlock(work_);
    *gSystemWork = 0;
    RenderTest::TearDown();
  }
  std::vector<uint32_t> ListB() const {
    std::vector<uint32_t> values;
    const GuestVector& l = SystemWorkAt(work_).lists.b;
    for (uint32_t at = l.begin; at < l.end; at += 4) values.push_back(Load<uint32_t>(at));
    return values;
  }
  static const PoolTrailer& TrailerOf(uint32_t block) {
    return *rex::GuestPtr<PoolTrailer>(rex::GuestPtr<PoolHeader>(block - 32)->own_trailer);
  }
  uint32_t work_ = 0;
};

TEST_F(TextureSetTest, CreateMakesAnEmptySetRegisteredInListB) {
  // Address 0 asks for a pool block of the set's own. A 32-byte header and four 4-byte slots make
  // the 48 bytes.
  const uint32_t set = TextureSetCreate(0, 4);
  ASSERT_NE(set, 0u);
  EXPECT_EQ(ListB(), std::vector<uint32_t>{set});
  EXPECT_EQ(PoolBlockSize(set), 64u) << "48 bytes asked for, on the pool's 64-byte grid";
  EXPECT_EQ(TrailerOf(set).source_line, 995u);
  const auto& header = *rex::GuestPtr<TextureSetHeader>(set);
  EXPECT_EQ(std::string(header.tag, 4), std::string(kTextureSetTag, 4));
  EXPECT_EQ(header.kind, kTextureSetKind);
  EXPECT_EQ(header.count, 4u);
  EXPECT_EQ(header.table_offset, 32u);
  EXPECT_EQ(header.first_index, 0u);
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(Load<uint32_t>(set + 32 + i * 4), 0u);

  TextureSetCreate(set, 4);  // remade in place: still one registration
  EXPECT_EQ(ListB(), std::vector<uint32_t>{set});
}

TEST_F(TextureSetTest, EntryHoldsItsSizeAndAPlatformTexture) {
  // The log2 fields round up: 100 gives 7 (128) and 513 gives 10 (1024). A size of 0 gives -1,
  // which is 0xFFFF in 16 bits, and a data size of 0, yet a texture is still asked for.
  const struct {
    uint32_t width, height;
    uint16_t width_log2, height_log2;
  } cases[] = {{64, 32, 6, 5}, {100, 1, 7, 0}, {0, 3, 0xFFFF, 2}, {1024, 513, 10, 10}};
  rex::GuestLocal<TextureEntry> entry;
  for (const auto& c : cases) {
    Textures().clear();
    ASSERT_EQ(TextureEntryCreate(entry.address(), 0x54455831, 3, c.width, c.height), entry.address());
    EXPECT_EQ(entry->tag, 0x54455831u);
    EXPECT_EQ(entry->kind, kTextureEntryKind);
    EXPECT_EQ(entry->width, c.width);
    EXPECT_EQ(entry->height, c.height);
    EXPECT_EQ(entry->width_log2, c.width_log2) << "width " << c.width;
    EXPECT_EQ(entry->height_log2, c.height_log2) << "height " << c.height;
    EXPECT_EQ(entry->draw_width, c.width);
    EXPECT_EQ(entry->draw_height, c.height);
    EXPECT_EQ(entry->data_size, c.width * c.height * 4);
    EXPECT_EQ(Textures(), (std::vector<qvr1::testing::TextureRequest>{{0, c.width, c.height, 3, 0}}));
    EXPECT_EQ(Objects(holder() + 16).back(), entry->texture) << "the platform keeps the texture";
  }
  const auto& resources = *rex::GuestPtr<GuestVector>(holder() + 16);
  EXPECT_EQ(SharedUseCount(rex::Load<uint32_t>(resources.begin + 4)), 1u) << "only the platform holds it";
}

TEST_F(TextureSetTest, PutStoresTheEntryOffsetFromTheSet) {
  const uint32_t set = TextureSetCreate(0, 2);
  const uint32_t entry = TextureEntryCreate(0, 1, 0, 8, 8);
  ASSERT_NE(entry, 0u);
  EXPECT_EQ(TrailerOf(entry).source_line, 1132u);
  auto& e = *rex::GuestPtr<TextureEntry>(entry);
  e.data_words[0] = 1;
  TextureSetPut(set, 1, entry);
  // 8 * 8 * 4 = 256 is a multiple of 16 already, so the rounding adds nothing here.
  EXPECT_EQ(Load<uint32_t>(set + 36), entry - set);
  EXPECT_EQ(e.data_words[2], e.texture + 256 + 32) << "texture + 16-byte-rounded data size + 32";

  // The table ends at byte 40, inside the 64-byte block, so a stray write there would hit no
  // neighbour and has to be looked for at set + 40.
  TextureSetPut(set, 2, entry);  // past the set's two entries
  EXPECT_EQ(PoolBlockSize(set), 64u);
  EXPECT_EQ(Load<uint32_t>(set + 40), 0u) << "nothing is written past the table";
}

TEST_F(TextureSetTest, AFullPoolMakesNothing) {
  // 2048 * 2048 * 4 is 16 MiB of pixels, and the set's table would take 4 MiB. A failed call must
  // leave neither a texture nor a registration behind.
  EXPECT_EQ(TextureEntryCreate(0, 1, 0, 2048, 2048), 0u);
  EXPECT_TRUE(Textures().empty());
  EXPECT_EQ(TextureSetCreate(0, 0x100000), 0u);
  EXPECT_TRUE(ListB().empty());
}

}  // namespace
