// Battle data chunks of forms A and B become addresses once, and a chunk with
// an unregistered tag or a count or offset outside its loaded file is refused
// and left byte for byte as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "game/battle/state/battle_data_prepare.h"
#include "game/battle/state/constants.h"
#include "game/core/data/prepared_blocks.h"
#include "rex/base/byte_order.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/game_pool.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/guest/guest_test.h"
#include "tests/support/host/log_capture.h"

namespace {

// A chunk built word by word, big-endian, as the data files hold it.
struct ChunkBuilder {
  std::vector<uint8_t> bytes;
  explicit ChunkBuilder(const char* tag, size_t size) : bytes(size) {
    bytes[0] = '#';
    std::memcpy(&bytes[1], tag, std::strlen(tag));
  }
  ChunkBuilder& Word(uint32_t at, uint32_t value) {
    rex::StoreBigEndian<uint32_t>(&bytes[at], value);
    return *this;
  }
  ChunkBuilder& Half(uint32_t at, uint16_t value) {
    rex::StoreBigEndian<uint16_t>(&bytes[at], value);
    return *this;
  }
};

// Form A: two entries at +16, the first with offsets 0x40 and 0x08, the second with none, a third with 0x10.
ChunkBuilder FormA() {
  ChunkBuilder chunk(kBattleDataTagA, 256);
  chunk.Word(4, 3).Word(8, 16);
  chunk.Half(16 + 14, 2).Word(16 + 64, 0x40).Word(16 + 68, 0x08);
  chunk.Half(88 + 14, 0);
  chunk.Half(152 + 14, 1).Word(152 + 64, 0x10);
  return chunk;
}

// Form B: a list of three entries at +32 (the second 0), entries at +48 and
// +96, pairs at +144 with one 0 offset, the further block at +200.
ChunkBuilder FormB() {
  ChunkBuilder chunk(kBattleDataTagB, 224);
  chunk.Word(16, 3).Word(20, 32).Word(28, 200);
  chunk.Word(32, 48).Word(36, 0).Word(40, 96);
  chunk.Word(48 + 40, 2).Word(48 + 44, 144);
  chunk.Word(96 + 40, 5).Word(96 + 44, 0);
  chunk.Word(144, 0xAAAA).Word(148, 0x20).Word(152, 0xBBBB).Word(156, 0);
  return chunk;
}

class BattleDataPrepareTest : public qvr1::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    pool_.emplace();
    loader_.emplace(4, 24);
  }
  void TearDown() override {
    loader_.reset();
    pool_.reset();
    GuestTest::TearDown();
  }
  // The chunk as a loaded file of its own size in a pool block that runs past it.
  static uint32_t Place(const ChunkBuilder& chunk) {
    const uint32_t size = static_cast<uint32_t>(chunk.bytes.size());
    const uint32_t at = qvr1::testing::GamePool::Block(size + 64);
    std::memcpy(rex::GuestPtr<uint8_t>(at), chunk.bytes.data(), size);
    qvr1::testing::LoaderPools::Handle(1, at, size, true);
    return at;
  }
  static uint32_t WordAt(uint32_t chunk, uint32_t at) { return rex::Load<uint32_t>(chunk + at); }
  static std::vector<uint8_t> Bytes(uint32_t chunk, size_t size) {
    const uint8_t* bytes = rex::GuestPtr<uint8_t>(chunk);
    return {bytes, bytes + size};
  }

  std::optional<qvr1::testing::GamePool> pool_;
  std::optional<qvr1::testing::LoaderPools> loader_;
};

TEST_F(BattleDataPrepareTest, FormAEntriesBecomeAddressesOnce) {
  const uint32_t b = Place(FormA());
  ASSERT_EQ(BattleDataPrepareLoaded(b), 1);
  EXPECT_EQ(rex::Load<uint8_t>(b), '!');
  EXPECT_TRUE(PreparedBlockKnown(b));
  EXPECT_EQ(WordAt(b, 8), b + 16);
  EXPECT_EQ(WordAt(b, 80), b + 0x40);
  EXPECT_EQ(WordAt(b, 84), b + 0x08);
  // The entry without offsets is 64 bytes long: the third entry's word is reached.
  EXPECT_EQ(WordAt(b, 216), b + 0x10);
  const std::vector<uint8_t> prepared = Bytes(b, 256);
  EXPECT_EQ(BattleDataPrepareLoaded(b), 0);
  EXPECT_EQ(Bytes(b, 256), prepared);
}

TEST_F(BattleDataPrepareTest, FormBLeavesZeroOffsetsZero) {
  const uint32_t b = Place(FormB());
  ASSERT_EQ(BattleDataPrepareLoaded(b), 1);
  EXPECT_EQ(WordAt(b, 20), b + 32);
  EXPECT_EQ(WordAt(b, 28), b + 200);
  EXPECT_EQ(WordAt(b, 32), b + 48);
  EXPECT_EQ(WordAt(b, 36), 0u);
  EXPECT_EQ(WordAt(b, 40), b + 96);
  EXPECT_EQ(WordAt(b, 92), b + 144);
  EXPECT_EQ(WordAt(b, 140), 0u);  // an entry without pairs keeps its count of 5 unread
  EXPECT_EQ(WordAt(b, 144), 0xAAAAu);
  EXPECT_EQ(WordAt(b, 148), b + 0x20);
  EXPECT_EQ(WordAt(b, 156), 0u);

  ChunkBuilder no_further = FormB();
  const uint32_t c = Place(no_further.Word(28, 0));
  ASSERT_EQ(BattleDataPrepareLoaded(c), 1);
  EXPECT_EQ(WordAt(c, 28), 0u);
}

TEST_F(BattleDataPrepareTest, RefusesDamagedChunksUntouched) {
  struct Case {
    const char* what;
    ChunkBuilder chunk;
  };
  std::vector<Case> cases = {
      {"an unregistered tag", ChunkBuilder("ZZZ", 64)},
      {"form A table past the block", FormA().Word(8, 256)},
      {"form A count past the entries", FormA().Word(4, 4)},
      {"form A negative count", FormA().Word(4, 0xFFFFFFFF)},
      {"form A offset count past the block", FormA().Half(16 + 14, 0x7FFF)},
      {"form A offset past the block", FormA().Word(16 + 68, 256)},
      {"form B list past the block", FormB().Word(20, 220)},
      {"form B count past the block", FormB().Word(16, 0x40000000)},
      {"form B entry past the block", FormB().Word(40, 200)},
      {"form B pairs past the block", FormB().Word(48 + 40, 11)},
      {"form B pair offset past the block", FormB().Word(148, 224)},
      {"form B further block past the block", FormB().Word(28, 0x10000)},
      {"form B list naming its own offset word", FormB().Word(16, 2).Word(20, 16)},
  };
  for (const Case& c : cases) {
    const uint32_t b = Place(c.chunk);
    EXPECT_EQ(BattleDataPrepareLoaded(b), 0) << c.what;
    EXPECT_EQ(Bytes(b, c.chunk.bytes.size()), c.chunk.bytes) << c.what;
    EXPECT_FALSE(PreparedBlockKnown(b)) << c.what;
  }
}

// Its offsets would be taken for addresses: a '!' this run did not write proves nothing.
TEST_F(BattleDataPrepareTest, RefusesAChunkArrivingMarkedPreparedUntouched) {
  for (ChunkBuilder chunk : {FormA(), FormB()}) {
    chunk.bytes[0] = '!';
    const uint32_t b = Place(chunk);
    qvr1::testing::LogCapture log;
    EXPECT_EQ(BattleDataPrepareLoaded(b), 0);
    EXPECT_EQ(Bytes(b, chunk.bytes.size()), chunk.bytes);
    EXPECT_FALSE(PreparedBlockKnown(b));
    EXPECT_TRUE(log.ContainsPrefix("BattleDataPrepare: the file at")) << "the refusal is logged";
  }
}

TEST_F(BattleDataPrepareTest, ComparesOnlyTheRegisteredTagsLength) {
  ChunkBuilder longer = FormB();
  std::memcpy(&longer.bytes[1], "BDB-12", 6);
  EXPECT_EQ(BattleDataPrepareLoaded(Place(longer)), 1);
  ChunkBuilder prepared("ZZZ", 64);
  prepared.bytes[0] = '!';
  EXPECT_EQ(BattleDataPrepareLoaded(Place(prepared)), 0);
}

}  // namespace
