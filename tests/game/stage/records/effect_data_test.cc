/*
 * Checks how EffectDataPrepare turns the file offsets of stage data into guest addresses, in place
 * and once only. Synthetic files A, B and C are edited as host bytes, copied into guest memory
 * with guard bytes behind them, and then prepared. Damaged input must be refused before the first
 * write, so those cases compare the whole memory before and after. Accepted input is checked word
 * by word, and a second call must change nothing. Whether a block counts as prepared is remembered
 * by address, so each placed file has to be forgotten before its memory is freed.
 */
#include "game/stage/records/effect_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/core/data/prepared_blocks.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/stage/stage_fixture.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/stage/stage_data_writer.h"

namespace qvr1::testing {
namespace {

constexpr uint32_t kGuardBytes = 256;
constexpr uint8_t kGuard = 0xAB;

// A file in guest memory followed by guard bytes; forgotten as prepared when it goes.
class PlacedFile {
 public:
  explicit PlacedFile(const std::vector<uint8_t>& bytes)
      : size_(static_cast<uint32_t>(bytes.size())), address_(sdk::crt::malloc(size_ + kGuardBytes)) {
    for (uint32_t i = 0; i < size_; ++i) rex::Store<uint8_t>(address_ + i, bytes[i]);
    for (uint32_t i = 0; i < kGuardBytes; ++i) rex::Store<uint8_t>(address_ + size_ + i, kGuard);
  }
  ~PlacedFile() {
    // Must come before the free: the allocator may hand the same address to the next file, which
    // would then be reported as already prepared without being touched.
    PreparedBlocksForget(address_, size_);
    sdk::crt::free(address_);
  }
  // A copy would own the same guest block and free it a second time.
  PlacedFile(const PlacedFile&) = delete;
  PlacedFile& operator=(const PlacedFile&) = delete;

  uint32_t address() const { return address_; }
  uint32_t size() const { return size_; }
  // Includes the guard bytes, so comparing two results also reveals a write just past the file's
  // end.
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> bytes(size_ + kGuardBytes);
    for (uint32_t i = 0; i < bytes.size(); ++i) bytes[i] = rex::Load<uint8_t>(address_ + i);
    return bytes;
  }

 private:
  // Has to be declared before address_, whose initialiser uses it for the allocation size; members
  // are initialised in declaration order.
  uint32_t size_;
  uint32_t address_;
};

using EffectDataTest = StageTest;

TEST_F(EffectDataTest, DamagedFilesAreRefusedWholeWithNothingWritten) {
  const StageFileALayout a = SyntheticStageLayout(files_.a);
  struct Case {
    const char* name;
    const std::vector<uint8_t>* file;
    std::function<void(StageFileBytes&)> damage;
  };
  // The self-links would make an unguarded walk endless. The offset 0xFFFFFFF0 wraps to 0 once 16
  // is added in 32 bits, so a plain end check could pass it. The flag record count is 4 below the
  // file's size in bytes, so comparing the count with that size alone is not enough.
  const Case cases[] = {
      {"header cut short", &files_.a, [](StageFileBytes& f) { f.bytes.resize(40); }},
      {"variant table past the end", &files_.a,
       [](StageFileBytes& f) { f.Word(32, static_cast<uint32_t>(f.bytes.size())); }},
      {"variant count beyond the file", &files_.a, [](StageFileBytes& f) { f.Word(4, 0x10000000); }},
      {"cell tree whose child is its root", &files_.a,
       [a](StageFileBytes& f) { f.Word(a.cell_root[1] + 56, a.cell_root[1]); }},
      {"area chain back to its first area", &files_.a, [a](StageFileBytes& f) { f.Word(a.area[0] + 68, a.area[0]); }},
      {"triangle count beyond the file", &files_.a, [a](StageFileBytes& f) { f.Word(a.area[1] + 0x30, 100000); }},
      {"offset that wraps around", &files_.a, [a](StageFileBytes& f) { f.Word(a.variant[0] + 188, 0xFFFFFFF0); }},
      {"model record over the header, whose texture offset would be its binding count", &files_.a,
       [a](StageFileBytes& f) {
         f.Word(28, 0x40);
         f.Word(f.WordAt(a.variant[0] + 168), 24);
       }},
      {"flag record count beyond the file", &files_.b,
       [](StageFileBytes& f) { f.Word(f.WordAt(8) + 4, static_cast<uint32_t>(f.bytes.size()) - 4); }},
      {"area items beyond the file", &files_.c, [](StageFileBytes& f) { f.Word(f.WordAt(f.WordAt(8)) + 4, 1000); }},
  };
  for (const Case& c : cases) {
    StageFileBytes damaged;
    damaged.bytes = *c.file;
    c.damage(damaged);
    const PlacedFile file(damaged.bytes);
    const std::vector<uint8_t> before = file.Bytes();
    // Opened anew for each case, so a message logged for an earlier file cannot satisfy the check.
    LogCapture log;
    EXPECT_EQ(EffectDataPrepare(file.address(), file.size()), EffectDataOutcome::kRefused) << c.name;
    EXPECT_EQ(file.Bytes(), before) << c.name;
    EXPECT_FALSE(log.messages().empty()) << c.name;
    EXPECT_FALSE(PreparedBlockKnown(file.address())) << c.name;
  }
}

TEST_F(EffectDataTest, AFileIsRelocatedOnceAndOnlyFromItsRawForm) {
  const PlacedFile a(files_.a);
  ASSERT_EQ(EffectDataPrepare(a.address(), a.size()), EffectDataOutcome::kRelocated);
  const StageFileALayout layout = SyntheticStageLayout(files_.a);
  EXPECT_EQ(rex::Load<uint8_t>(a.address()), '!');
  EXPECT_EQ(rex::Load<uint32_t>(a.address() + 32), a.address() + layout.variant_table);
  EXPECT_EQ(rex::Load<uint32_t>(a.address() + layout.variant[1] + 200), a.address() + layout.area[1]);
  // A triangle reference shared by the area and both leaf cells is relocated once.
  const uint32_t triangles = rex::Load<uint32_t>(a.address() + layout.area[1] + 0x4C);
  const uint32_t ref = rex::Load<uint32_t>(triangles);
  // Relocating twice would add the base twice. With a file at 0x1000 and an offset of 0x80, one
  // pass gives 0x1080 and the difference is 0x80 again; two passes give 0x2080 and a difference of
  // 0x1080.
  EXPECT_EQ(rex::Load<uint32_t>(ref) - a.address(), StageFileBytes{files_.a}.WordAt(ref - a.address()));
  const std::vector<uint8_t> once = a.Bytes();
  EXPECT_EQ(EffectDataPrepare(a.address(), a.size()), EffectDataOutcome::kAlreadyPrepared);
  EXPECT_EQ(a.Bytes(), once);

  // A file with an unrecognised header is accepted, but only its first byte changes, to the '!'
  // mark. The guard bytes are cut off before the comparison.
  StageFileBytes unknown;
  unknown.bytes = files_.b;
  unknown.Header("XYZ");
  const PlacedFile other(unknown.bytes);
  EXPECT_EQ(EffectDataPrepare(other.address(), other.size()), EffectDataOutcome::kRelocated);
  std::vector<uint8_t> marked = unknown.bytes;
  marked[0] = '!';
  std::vector<uint8_t> after = other.Bytes();
  after.resize(other.size());
  EXPECT_EQ(after, marked);

  StageFileBytes arrives_marked;
  arrives_marked.bytes = files_.c;
  // The mark alone does not make a file prepared. This address was never recorded, so it is
  // unknown whether its words are offsets or addresses, and the file is refused.
  arrives_marked.bytes[0] = '!';
  const PlacedFile c(arrives_marked.bytes);
  LogCapture log;
  EXPECT_EQ(EffectDataPrepare(c.address(), c.size()), EffectDataOutcome::kRefused);
}

}  // namespace
}  // namespace qvr1::testing
