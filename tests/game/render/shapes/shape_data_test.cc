/*
 * Exercises keyframe evaluation, channel application and in-place relocation of shape data held in
 * guest memory. A test fills an entry's key tables, ShapeDataEvaluate turns a time into the
 * binding's two value buffers, and ShapeApplyChannels then moves those buffers into the element
 * under the binding's mask. The buffers are the shared state between the two calls, so several
 * tests seed them by hand to check one stage alone. The file tests build the same structures with
 * offsets in place of addresses, relocate them, and feed the result back through evaluation.
 */
#include "game/render/shapes/shape_data.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "game/core/constants.h"
#include "game/render/resources/pool.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/render_fixture.h"
#include "tests/support/guest/test_image.h"

namespace {

constexpr int32_t kUnsetFrame = 77;  // the value buffers' frame word before an evaluation

struct FrameKeyValues {
  int32_t frame;
  float scale_x;
};

// Lays out one guest block with an entry, its two key tables, both value buffers, an element and
// the binding that joins them. The key pointers are real guest addresses, so evaluation works here
// without relocation. The frame key table has 0x200 bytes before the part keys begin, which bounds
// how many keys a test may add.
class ShapeDataTest : public qvr1::testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // Plants 1.0 at the image address for the constant one before a test calls into the shape
    // code.
    qvr1::testing::TestImage().Float(qvr1::core::kImageOneAddress, 1.0f);
    memory_ = MemAlloc(0x1000);
    // Tests lean on this zero fill: a track a test never sets up has a key count of 0 and stays
    // idle, and element fields it never writes can be expected to be 0.0.
    std::memset(rex::GuestPtr(memory_), 0, 0x1000);
    entry_ = memory_;
    frame_keys_ = memory_ + 0x100;
    part_keys_ = memory_ + 0x300;
    frame_values_ = memory_ + 0x500;
    part_values_ = memory_ + 0x540;
    element_ = memory_ + 0x600;
    binding_ = memory_ + 0x700;
    Entry().frame_keys = frame_keys_;
    Entry().part_keys = part_keys_;
    // No key in these tests has frame 77, so a buffer still holding it shows that no key was
    // copied whole into it.
    FrameValues().frame = kUnsetFrame;
    PartValues().frame = kUnsetFrame;
    *rex::GuestPtr<ShapeBinding>(binding_) = {entry_, frame_values_, part_values_, element_, kShapeApplyAll};
  }
  void TearDown() override {
    // Freed before the base fixture is torn down, the reverse of the order in SetUp.
    MemHeapFree(memory_);
    RenderTest::TearDown();
  }

  ShapeEntry& Entry() { return *rex::GuestPtr<ShapeEntry>(entry_); }
  ShapeFrameKey& FrameKey(int i) { return rex::GuestPtr<ShapeFrameKey>(frame_keys_)[i]; }
  ShapePartKey& PartKey(int i) { return rex::GuestPtr<ShapePartKey>(part_keys_)[i]; }
  ShapeFrameKey& FrameValues() { return *rex::GuestPtr<ShapeFrameKey>(frame_values_); }
  ShapePartKey& PartValues() { return *rex::GuestPtr<ShapePartKey>(part_values_); }
  ShapeElement& Element() { return *rex::GuestPtr<ShapeElement>(element_); }
  ShapeBinding& Binding() { return *rex::GuestPtr<ShapeBinding>(binding_); }

  // Rewrites the period, the count and the listed keys; scale_y is 1 and angle and position are 0
  // in each. Longer tables from earlier cases leave stale keys behind the new count, so the count
  // has to be set with the keys. The value buffer is not reset here.
  void SetFrameTrack(int32_t period, const std::vector<FrameKeyValues>& keys) {
    Entry().frame_period = period;
    Entry().frame_key_count = static_cast<int32_t>(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
      ShapeFrameKey& key = FrameKey(static_cast<int>(i));
      key = {keys[i].frame, keys[i].scale_x, 1.0f, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}};
    }
  }
  // Two part keys at frames 0 and 10 whose colours differ (or not) and whose other fields differ.
  void SetPartTrack(const Vec4& colour0, const Vec4& colour1) {
    // A period of 100 keeps the test times of 4 and 5 from wrapping, so they blend at 0.4 and 0.5
    // between frames 0 and 10.
    Entry().part_period = 100;
    Entry().part_key_count = 2;
    PartKey(0) = {0, 3, 0x1122334455667788ull, colour0, {0.0f, 0.25f, 0.5f, 0.75f}};
    PartKey(1) = {10, 9, 0, colour1, {1.0f, 1.0f, 1.0f, 1.0f}};
  }

  uint32_t memory_ = 0, entry_ = 0, frame_keys_ = 0, part_keys_ = 0;
  uint32_t frame_values_ = 0, part_values_ = 0, element_ = 0, binding_ = 0;
};

// The frame word tells the two paths apart: a held key is copied with its frame number, while an
// interpolated result leaves the word as it was. Checking the scale alone would not show which
// path ran.
TEST_F(ShapeDataTest, FrameTrackInterpolatesWrapsAndHolds) {
  struct Case {
    const char* what;
    int32_t period;
    std::vector<FrameKeyValues> keys;
    float time;
    float scale_x;
    int32_t frame_word;  // kUnsetFrame when interpolated
  };
  const std::vector<FrameKeyValues> two_keys = {{0, 1.0f}, {10, 2.0f}};
  // The first key sits at frame 4, which leaves a gap at the start of the period where there is no
  // earlier key to blend from.
  const std::vector<FrameKeyValues> late_keys = {{4, 3.0f}, {8, 5.0f}};
  // Worked values: time 0.7 has whole part 0, which equals the first key's frame, so the scale is
  // 1.0 and not 1.07. Time 25 in a period of 10 wraps to 5, halfway from 1.0 to 2.0, hence 1.5.
  // Time 7 lies 3/4 of the way from frame 4 to frame 8, so 3.0 + 0.75 x 2.0 = 4.5.
  const Case cases[] = {
      {"a key holds for its whole frame unit", 10, two_keys, 0.7f, 1.0f, 0},
      {"midway", 10, two_keys, 5.0f, 1.5f, kUnsetFrame},
      {"near the next key", 10, two_keys, 9.5f, 1.95f, kUnsetFrame},
      {"the period wraps to 0", 10, two_keys, 10.0f, 1.0f, 0},
      {"2.5 periods wrap to half a period", 10, two_keys, 25.0f, 1.5f, kUnsetFrame},
      {"a negative time is not wrapped; its whole part is 0", 10, two_keys, -0.5f, 1.0f, 0},
      {"before the first key the first key holds", 20, late_keys, 2.5f, 3.0f, 4},
      {"a negative frame before the first key", 20, late_keys, -3.0f, 3.0f, 4},
      {"between late keys", 20, late_keys, 7.0f, 4.5f, kUnsetFrame},
      {"past the last key the last key holds", 20, late_keys, 12.0f, 5.0f, 8},
      {"a single key holds everywhere", 20, {{6, 7.0f}}, 19.0f, 7.0f, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetFrameTrack(c.period, c.keys);
    // Needed for each case, because an interpolating evaluation does not write the word and would
    // otherwise show the frame left by the case before.
    FrameValues().frame = kUnsetFrame;
    ShapeDataEvaluate(binding_, c.time);
    EXPECT_EQ(float{FrameValues().scale_x}, c.scale_x);
    EXPECT_EQ(int32_t{FrameValues().frame}, c.frame_word);
  }
}

// Time 3 between frames 0 and 10 gives a weight of 0.3. The w of position is the exception to the
// blend: it stays at the earlier key's 3.0, where blending would give 4.8.
TEST_F(ShapeDataTest, FrameTrackBlendsWithOneRoundingAndTakesWFromThePreviousKey) {
  SetFrameTrack(100, {{0, 1.0f}, {10, 2.0f}});
  // 0.1 and 0.7 have no exact float form, so this pair is sensitive to how the blend rounds.
  FrameKey(0).scale_y = 0.1f;
  FrameKey(1).scale_y = 0.7f;
  // Equal angles must come back as exactly 30, with no drift from the two weighted halves.
  FrameKey(0).angle = 30.0f;
  FrameKey(1).angle = 30.0f;
  FrameKey(0).position = {0.0f, 10.0f, -4.0f, 3.0f};
  FrameKey(1).position = {10.0f, 20.0f, 4.0f, 9.0f};
  ShapeDataEvaluate(binding_, 3.0f);
  const float u = 0.3f;
  // Mirrors the expected arithmetic: a x (1 - u) is rounded to float first, b x u is held exactly
  // in double, and the sum is then narrowed to float. Doing it all in float can differ in the last
  // bit, which the exact comparisons below would report.
  const auto blend = [u](float a, float b) {
    return static_cast<float>(static_cast<double>(b) * u + static_cast<double>(a * (1.0f - u)));
  };
  EXPECT_EQ(float{FrameValues().scale_x}, blend(1.0f, 2.0f));
  EXPECT_EQ(float{FrameValues().scale_y}, blend(0.1f, 0.7f));
  EXPECT_EQ(float{FrameValues().angle}, 30.0f);
  EXPECT_FLOAT_EQ(FrameValues().position.x, 3.0f);
  EXPECT_FLOAT_EQ(FrameValues().position.y, 13.0f);
  EXPECT_FLOAT_EQ(FrameValues().position.z, -1.6f);
  EXPECT_EQ(float{FrameValues().position.w}, 3.0f);
}

TEST_F(ShapeDataTest, PartTrackBlendsColourOnlyWhenTheColoursDiffer) {
  SetPartTrack({0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.25f, 1.0f});
  ShapeDataEvaluate(binding_, 4.0f);
  EXPECT_EQ(int32_t{PartValues().frame}, kUnsetFrame);
  EXPECT_FLOAT_EQ(PartValues().colour.x, 0.4f);
  EXPECT_FLOAT_EQ(PartValues().colour.y, 0.2f);
  EXPECT_FLOAT_EQ(PartValues().colour.z, 0.1f);
  EXPECT_FLOAT_EQ(PartValues().colour.w, 0.4f);
  EXPECT_EQ(uint32_t{PartValues().texture_index}, 3u);
  EXPECT_EQ(uint64_t{PartValues().batch_state}, 0x1122334455667788ull);
  EXPECT_EQ(float{PartValues().tex_rect[3]}, 0.75f);

  // With equal colours there is nothing to blend, so the same time of 4 now takes the copying path
  // and the frame word changes from 77 to 0.
  SetPartTrack({0.5f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f});
  ShapeDataEvaluate(binding_, 4.0f);
  EXPECT_EQ(std::memcmp(rex::GuestPtr(part_values_), &PartKey(0), sizeof(ShapePartKey)), 0)
      << "identical colours: the earlier key is copied whole, frame word included";
}

// A key count of 0 has to stop both stages. Evaluation must not write the buffer, and application
// must not read it, since it may hold values that belong to no key.
TEST_F(ShapeDataTest, TrackWithoutKeysLeavesItsBufferAndTheElementUnchanged) {
  SetPartTrack({0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
  Entry().frame_key_count = 0;
  // Recognisable stale values: a scale of 0, an angle of 45 or a position of 9 in the element
  // would show that the idle buffer had been applied.
  FrameValues() = {kUnsetFrame, 0.0f, 0.0f, 45.0f, {9.0f, 9.0f, 9.0f, 9.0f}};
  Element().corner0 = {2.0f, 3.0f, 0.0f, 1.0f};
  Element().position = {1.0f, 1.0f, 1.0f, 1.0f};
  // Corners are left out of the mask so that corner0 keeps the value set above; otherwise the
  // entry's own corners would replace it.
  Binding().apply_mask = kShapeApplyAll & ~kShapeApplyCorners;
  ShapeDataEvaluate(binding_, 5.0f);
  ShapeApplyChannels(binding_);
  EXPECT_EQ(float{FrameValues().scale_x}, 0.0f);
  EXPECT_EQ(float{Element().corner0.x}, 2.0f) << "a zero scale from the idle buffer would collapse the element";
  EXPECT_EQ(float{Element().angle}, 0.0f);
  EXPECT_EQ(float{Element().position.x}, 1.0f);
  EXPECT_FLOAT_EQ(Element().colour.x, 0.5f) << "the part track still applies";
}

// A zero buffer address in the binding switches off that track even though the entry has keys for
// it. The other track carries on: its single key holds and gives 2.0.
TEST_F(ShapeDataTest, NullBufferSkipsItsTrack) {
  SetFrameTrack(10, {{0, 2.0f}});
  SetPartTrack({0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
  // Only the binding's address is cleared. The buffer itself still exists, so its untouched frame
  // word can be checked afterwards.
  Binding().part_values = 0;
  Element().colour = {0.25f, 0.25f, 0.25f, 0.25f};
  ShapeDataEvaluate(binding_, 5.0f);
  ShapeApplyChannels(binding_);
  EXPECT_EQ(int32_t{PartValues().frame}, kUnsetFrame);
  EXPECT_EQ(float{Element().colour.x}, 0.25f);
  EXPECT_EQ(float{FrameValues().scale_x}, 2.0f);
}

// Skips evaluation and fills the value buffers directly. Corners are the entry's corners times the
// scales, -4 x 2 = -8, and the entry's flags are combined with the element's, 0x1 and 0x10 giving
// 0x11.
TEST_F(ShapeDataTest, ApplyWritesEveryChannelUnderTheFullMask) {
  Entry().corner0 = {-4.0f, -2.0f, 0.5f, 1.0f};
  Entry().corner1 = {4.0f, 2.0f, 0.5f, 1.0f};
  Entry().element_flags = 0x10;
  // The counts only mark both tracks as having keys; without them application would ignore the
  // buffers. The key tables stay zero and play no part in the expected values.
  Entry().frame_key_count = 1;
  Entry().part_key_count = 1;
  FrameValues() = {0, 2.0f, 1.0f, 90.0f, {5.0f, 6.0f, 7.0f, 1.0f}};
  PartValues() = {0, 12, 0x100, {0.1f, 0.2f, 0.3f, 0.4f}, {0.0f, 0.25f, 0.5f, 0.75f}};
  Element().flags = 0x1;
  Element().draw_flags = 0x40000920u;
  // The nines show that z and w are written as well: each pair of rectangle values fills x and y,
  // and z and w become 1.
  Element().tex_coord0 = {9.0f, 9.0f, 9.0f, 9.0f};
  ShapeApplyChannels(binding_);
  const ShapeElement& e = Element();
  EXPECT_EQ(float{e.corner0.x}, -8.0f);
  EXPECT_EQ(float{e.corner1.x}, 8.0f);
  EXPECT_EQ(float{e.corner1.y}, 2.0f);
  EXPECT_EQ(float{e.corner1.z}, 0.5f);
  EXPECT_EQ(uint32_t{e.flags}, 0x11u);
  EXPECT_EQ(float{e.angle}, 90.0f);
  EXPECT_EQ(float{e.position.z}, 7.0f);
  EXPECT_EQ(int32_t{e.texture_index}, 12);
  EXPECT_EQ(uint64_t{e.batch_state}, 0x100u);
  EXPECT_EQ(uint32_t{e.draw_flags}, 0x40001120u) << "a batch state value turns 0x800 into 0x1000";
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((std::array<float, 4>{e.tex_coord0.x, e.tex_coord0.y, e.tex_coord0.z, e.tex_coord0.w}),
            (std::array<float, 4>{0.0f, 0.25f, 1.0f, 1.0f}));
  EXPECT_EQ((std::array<float, 4>{e.tex_coord1.x, e.tex_coord1.y, e.tex_coord1.z, e.tex_coord1.w}),
            (std::array<float, 4>{0.5f, 0.75f, 1.0f, 1.0f}));
  EXPECT_EQ(float{e.colour.w}, 0.4f);
}

// Without the corner channel the scales multiply whatever corners the element already has, so a
// second call scales again: 1 x 2 x 2 = 4 and 8 x 0.5 x 0.5 = 2. A caller that applies repeatedly
// needs the corner channel to start afresh from the entry.
TEST_F(ShapeDataTest, ApplyWithoutCornersCompoundsScalesAndZeroStateSetsTheNoStateBit) {
  Entry().frame_key_count = 1;
  Entry().part_key_count = 1;
  FrameValues() = {0, 2.0f, 0.5f, 0.0f, {0.0f, 0.0f, 0.0f, 1.0f}};
  PartValues() = {0, 0, 0, {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
  Element().corner0 = {1.0f, 8.0f, 0.0f, 1.0f};
  // Starts with 0x1000 set, so a batch state of 0 must clear that bit and set 0x800, with the
  // unrelated low bit kept.
  Element().draw_flags = 0x1001u;
  Binding().apply_mask = kShapeApplyScaleX | kShapeApplyScaleY | kShapeApplyBatchState;
  ShapeApplyChannels(binding_);
  ShapeApplyChannels(binding_);
  EXPECT_EQ(float{Element().corner0.x}, 4.0f);
  EXPECT_EQ(float{Element().corner0.y}, 2.0f);
  EXPECT_EQ(uint32_t{Element().draw_flags}, 0x801u);
  EXPECT_EQ(float{Element().colour.x}, 0.0f) << "colour is outside the mask";
}

// A shape file built by hand in a pool block (the pool goes with the fixture):
// header, two entries, their keys.
class ShapeFileTest : public ShapeDataTest {
 protected:
  static constexpr uint32_t kEntries = 0x20;
  // These constants are offsets from the start of the file, the form the pointers have before
  // relocation.
  static constexpr uint32_t kFrameKeys = kEntries + 2 * sizeof(ShapeEntry);
  static constexpr uint32_t kFileBytes = 320;                               // a multiple of the pool's 64
  static constexpr uint32_t kPartKeys = kFileBytes - sizeof(ShapePartKey);  // the last bytes of the file

  void SetUp() override {
    ShapeDataTest::SetUp();
    file_ = PoolAlloc(kFileBytes, 0, 0, 0);
    // ShapeDataRelocate receives an address and no length, so the damaged-file cases depend on the
    // block ending exactly where the file does. A rounded-up block would leave room for a key past
    // the end. A failure here ends SetUp and the test body does not run.
    ASSERT_EQ(PoolBlockSize(file_), kFileBytes);
    BuildFile();
  }
  // Entry 0 has two frame keys (scales 1.0 and 2.0 at frames 0 and 10, period
  // 10) and no part keys; entry 1 has one part key and no frame keys.
  void BuildFile() {
    // Clears the whole file first, so that a test can rebuild it after relocation or damage has
    // altered it.
    std::memset(rex::GuestPtr(file_), 0, kFileBytes);
    Header().tag = kShapeTagStored;
    Header().entry_count = 2;
    Header().entries = kEntries;
    FileEntry(0).frame_period = 10;
    FileEntry(0).frame_key_count = 2;
    FileEntry(0).frame_keys = kFrameKeys;
    // This table offset is set although the count is 0, since relocation is expected to convert
    // the pointer regardless of the count.
    FileEntry(0).part_keys = kPartKeys;
    // Both entries name the same frame key table. Relocation changes the pointer in each entry and
    // not the keys, so sharing is harmless.
    FileEntry(1).frame_keys = kFrameKeys;
    FileEntry(1).part_key_count = 1;
    FileEntry(1).part_keys = kPartKeys;
    rex::GuestPtr<ShapeFrameKey>(file_ + kFrameKeys)[0] = {0, 1.0f, 1.0f, 0.0f, {}};
    rex::GuestPtr<ShapeFrameKey>(file_ + kFrameKeys)[1] = {10, 2.0f, 1.0f, 0.0f, {}};
  }
  ShapeDataHeader& Header() { return *rex::GuestPtr<ShapeDataHeader>(file_); }
  ShapeEntry& FileEntry(int i) { return rex::GuestPtr<ShapeEntry>(file_ + kEntries)[i]; }
  // Returns a copy of the whole file, so a later comparison catches a write anywhere in it.
  std::vector<uint8_t> Bytes() {
    const uint8_t* p = rex::GuestPtr<uint8_t>(file_);
    return {p, p + kFileBytes};
  }

  uint32_t file_ = 0;
};

// Relocation adds the file's address to the entry table offset and to each entry's key offsets,
// then marks the tag. The tag makes the second call a no-op; without it the address would be added
// twice and the pointers would lead outside the file.
TEST_F(ShapeFileTest, RelocatesOnceAndTheEntriesEvaluate) {
  ShapeDataRelocate(file_);
  EXPECT_EQ(Header().tag, kShapeTagRelocated);
  EXPECT_EQ(uint32_t{Header().entries}, file_ + kEntries);
  ShapeEntry& relocated = *rex::GuestPtr<ShapeEntry>(Header().entries);
  EXPECT_EQ(uint32_t{relocated.frame_keys}, file_ + kFrameKeys);
  EXPECT_EQ(uint32_t{relocated.part_keys}, file_ + kPartKeys);
  EXPECT_EQ(uint32_t{FileEntry(1).part_keys}, file_ + kPartKeys);
  const std::vector<uint8_t> once = Bytes();
  ShapeDataRelocate(file_);
  EXPECT_EQ(Bytes(), once) << "a relocated file is left untouched";

  Binding().entry = Header().entries;
  ShapeDataEvaluate(binding_, 5.0f);
  EXPECT_EQ(float{FrameValues().scale_x}, 1.5f);
}

// The header's pointer is converted even with a count of 0, but the entry bytes behind it are not
// visited, so their key offsets stay as stored.
TEST_F(ShapeFileTest, FileWithNoEntriesGetsItsTagAndTableOnly) {
  Header().entry_count = 0;
  ShapeDataRelocate(file_);
  EXPECT_EQ(Header().tag, kShapeTagRelocated);
  EXPECT_EQ(uint32_t{Header().entries}, file_ + kEntries);
  EXPECT_EQ(uint32_t{FileEntry(0).frame_keys}, kFrameKeys);
}

// Refusal must come before the first write. Several cases damage entry 1 while entry 0 is valid,
// so a relocator that converted entries as it checked them would leave entry 0 changed and fail
// the byte comparison.
TEST_F(ShapeFileTest, FileWithAnythingOutsideItIsRefusedUntouched) {
  struct Case {
    const char* what;
    void (*damage)(ShapeDataHeader& header, ShapeEntry* entries);
  };
  // The part key fills the last bytes, so a count of 2 makes the second key start exactly at the
  // file's end, byte 320. The count 0x7FFFFFFF times the key size does not fit in 32 bits, and a
  // wrapped product could pass for a small table.
  const Case cases[] = {
      {"entry table offset past the end", [](ShapeDataHeader& h, ShapeEntry*) { h.entries = kFileBytes; }},
      {"more entries than the file holds", [](ShapeDataHeader& h, ShapeEntry*) { h.entry_count = 6; }},
      {"a key table offset past the end", [](ShapeDataHeader&, ShapeEntry* e) { e[1].part_keys = 0x10000; }},
      {"keys running past the end", [](ShapeDataHeader&, ShapeEntry* e) { e[1].part_key_count = 2; }},
      {"a key count that overflows", [](ShapeDataHeader&, ShapeEntry* e) { e[0].frame_key_count = 0x7FFFFFFF; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BuildFile();
    c.damage(Header(), &FileEntry(0));
    const std::vector<uint8_t> before = Bytes();
    ShapeDataRelocate(file_);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Header().tag, kShapeTagStored);
  }
  ShapeDataRelocate(0);  // a failed load's null data is refused, not followed
}

}  // namespace
