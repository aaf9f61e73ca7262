/*
 * Checks how a motion's named channels are bound to a target's named nodes and how the bound
 * tracks are then sampled into the target. The fixture lays out target, motion and tracks by hand
 * in guest memory, at fixed addresses that the tests share. Data runs from names through
 * MotionBindSet, which stores channel indices per slot, to MotionBindEvaluate, which finds a key
 * by time and writes its value to the node's element. The binding needs MotionBindInit first, and
 * the names must be in place before MotionBindSet compares them.
 */
#include "game/core/motion/motion_binding.h"

#include <string>
#include <vector>

#include "game/core/motion/track_keys.h"
#include "tests/game/core/math_test_fixture.h"

namespace qvr1::testing {
namespace {

class MotionTest : public MathTest {
 protected:
  static constexpr uint32_t kBinding = 0x82620000;
  static constexpr uint32_t kTarget = 0x82630000;
  static constexpr uint32_t kData = 0x82631000;
  static constexpr uint32_t kMotion = 0x82640000;
  static constexpr uint32_t kNames = 0x82650000;

  // Names sit in fixed 32-byte fields, so name i starts at at + 32 * i.
  static uint32_t WriteNames(uint32_t at, const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i) rex::WriteGuestString(at + 32 * static_cast<uint32_t>(i), names[i], 32);
    return at;
  }

  // A 4-byte-key track: (time, value) pairs.
  static uint32_t WriteTrack(uint32_t at, const std::vector<std::pair<int16_t, int16_t>>& keys) {
    rex::Store(at + 8, static_cast<int32_t>(keys.size()));
    for (size_t k = 0; k < keys.size(); ++k) {
      rex::Store(at + 12 + 4 * static_cast<uint32_t>(k), keys[k].first);
      rex::Store(at + 14 + 4 * static_cast<uint32_t>(k), keys[k].second);
    }
    return at;
  }

  // The node count goes both into the target and into the data block it points to; the name list
  // hangs off the data block.
  static void WriteTarget(const std::vector<std::string>& nodes) {
    rex::Store(kTarget + 0, kData);
    rex::Store(kTarget + 4, static_cast<int32_t>(nodes.size()));
    rex::Store(kData + 16, static_cast<int32_t>(nodes.size()));
    rex::Store(kData + 36, WriteNames(kNames, nodes));
  }

  // A motion with the given channels and entries 0 to `entry`; entry `entry` gets the given tracks.
  static void WriteMotion(const std::vector<std::string>& channels, uint32_t entry = 0,
                          const std::vector<uint32_t>& tracks = {}) {
    // The 16-byte entries start at 0x100 and the track table at 0x400, so `entry` must stay below
    // 48 or its record would overlap the table.
    const uint32_t entries = kMotion + 0x100, table = kMotion + 0x400;
    rex::Store(kMotion + 16, static_cast<int32_t>(entry + 1));
    rex::Store(kMotion + 20, entries);
    rex::Store(kMotion + 24, static_cast<int32_t>(channels.size()));
    // Channel names start 0x1000 past the node names, which leaves room for 128 nodes before the
    // two lists collide.
    rex::Store(kMotion + 28, WriteNames(kNames + 0x1000, channels));
    rex::Store(entries + 16 * entry + 12, table);
    for (size_t j = 0; j < tracks.size(); ++j) rex::Store(table + 4 * static_cast<uint32_t>(j), tracks[j]);
  }

  static int16_t Channel(int slot, int node) { return rex::GuestPtr<MotionBinding>(kBinding)->channel[slot][node]; }
  // Elements are 8 bytes apart after an 8-byte header; the sampled value is the first word.
  static int32_t Element(int node) { return rex::Load<int32_t>(kTarget + 8 + 8 * node); }
};

TEST_F(MotionTest, NameSuffixRule) {
  struct Case {
    const char* name;
    const char* suffix;
    int32_t matches;
  };
  // The rows agree with comparing what follows the underscore in either name, or the whole name
  // when it has none: c01_Hips and c02_Hips both give Hips, while xhead has no underscore and
  // differs from head.
  const Case cases[] = {
      {"x_head", "head", 1},
      {"x_head", "_head", 1},
      {"x_head", "x_head", 1},
      {"ab_c", "b_c", 1},
      {"abc", "c", 0},
      {"xhead", "head", 0},
      {"head", "xx_head", 1},
      {"root", "xx_head", 0},
      {"c01_Hips", "c02_Hips", 1},
      {"", "", 1},
      {"a", "", 0},
      {"head", "xhead", 0},
  };
  for (const Case& c : cases) {
    rex::WriteGuestString(V(0), c.name, 32);
    rex::WriteGuestString(V(2), c.suffix, 32);
    EXPECT_EQ(NameEndsWith(V(0), V(2)), c.matches) << c.name << " / " << c.suffix;
  }
}

TEST_F(MotionTest, KeySearchFindsTheLastKeyAtOrBeforeTheTime) {
  const uint32_t track = WriteTrack(kMotion, {{0, 0}, {10, 1}, {20, 2}});
  for (const auto& [time, key] : std::vector<std::pair<float, int32_t>>{{12, 1}, {25, 2}, {0.5f, 0}, {10, 1}, {1, 0}}) {
    EXPECT_EQ(TrackFindKey4(track, time), key) << time;
  }
  // Every key count and every time, against a linear scan (8- and 16-byte keys).
  for (int32_t count = 1; count <= 40; ++count) {
    for (uint32_t size : {8u, 16u}) {
      rex::Store(kMotion + 8, count);
      // Key 0 has time 1 and key k has time 3 * k, so the scan starts at 1.0, on the first key,
      // and runs past the last one.
      for (int32_t k = 0; k < count; ++k) rex::Store(kMotion + 12 + size * k, k == 0 ? 1 : 3 * k);
      for (float time = 1.0f; time < 3.0f * count + 2; time += 0.5f) {
        // With 5 keys and time 7.5, key 2 (time 6) is the last that fits, as key 3 has time 9.
        int32_t expected = 0;
        while (expected + 1 < count && 3.0f * (expected + 1) <= time) ++expected;
        const int32_t found = size == 8 ? TrackFindKey8(kMotion, time) : TrackFindKey16(kMotion, time);
        ASSERT_EQ(found, expected) << "count " << count << " time " << time;
      }
    }
  }
}

TEST_F(MotionTest, InitClearsTheRecordAndSetBindsTheFirstMatchingChannel) {
  // The non-zero fill proves that the zeros checked below come from MotionBindInit.
  for (uint32_t i = 0; i < sizeof(MotionBinding); i += 4) rex::Store(kBinding + i, 0xDEADBEEFu);
  MotionBindInit(kBinding, kTarget);
  EXPECT_EQ(rex::Load<uint32_t>(kBinding), kTarget);
  for (uint32_t i = 4; i < sizeof(MotionBinding); ++i) ASSERT_EQ(rex::Load<uint8_t>(kBinding + i), 0) << i;

  WriteTarget({"root", "hip_L", "head"});
  WriteMotion({"xx_head", "hip_L", "zz"});
  MotionBindSet(kBinding, 15, kMotion);
  EXPECT_EQ(rex::Load<uint32_t>(kBinding + 64), kMotion);
  // Node 0, root, matches no channel and gets -1, since 0 is a valid channel index. The offset is
  // 68 + 15 * 512: the target word and 16 motion words, then 512 bytes of channels per slot.
  EXPECT_EQ(rex::Load<int16_t>(kBinding + 7748), -1);
  EXPECT_EQ(Channel(15, 1), 1);
  EXPECT_EQ(Channel(15, 2), 0) << "head is the ending of xx_head after an underscore";
  EXPECT_EQ(Channel(15, 3), 0) << "entries beyond the nodes stay";

  WriteTarget({"xx_head", "L_hip"});
  WriteMotion({"head", "hip", "L_hip"});
  MotionBindSet(kBinding, 0, kMotion);
  EXPECT_EQ(Channel(0, 0), 0);
  EXPECT_EQ(Channel(0, 1), 1) << "the first match wins over an exact one";
}

TEST_F(MotionTest, EvaluateSamplesTheSelectedSlotAndEntry) {
  WriteTarget({"a_root", "a_arm", "a_leg"});
  const uint32_t arm = WriteTrack(kMotion + 0x800, {{0, 5}, {10, static_cast<int16_t>(0x8136)}, {20, 7}});
  const uint32_t root = WriteTrack(kMotion + 0x900, {{0, 1}, {10, 2}});
  // The channels are in another order than the nodes, so a_root must reach track 1 and a_arm track
  // 0 through the binding.
  WriteMotion({"arm", "root"}, 1, {arm, root});
  MotionBindInit(kBinding, kTarget);
  MotionBindSet(kBinding, 1, kMotion);
  rex::Store(kTarget + 8 + 16, 1234);

  // The selector's high half is the slot plus one and its low half the entry: 0x20001 is slot 1,
  // entry 1. Time 12 takes the key at 10 without blending towards the one at 20, and 0x8136 is
  // sign-extended to -32458.
  MotionBindEvaluate(kBinding, 0x20001, 12.0f);
  EXPECT_EQ(Element(0), 2);
  EXPECT_EQ(Element(1), -32458);
  EXPECT_EQ(Element(2), 1234) << "an unbound node keeps its word";
  MotionBindEvaluate(kBinding, 0x20001, 25.0f);
  EXPECT_EQ(Element(1), 7);
  MotionBindEvaluate(kBinding, 0x20001, 0.5f);
  EXPECT_EQ(Element(1), 5);
}

TEST_F(MotionTest, SlotsOutsideTheRecordAreRefused) {
  WriteTarget({"a"});
  WriteMotion({"a"});
  MotionBindInit(kBinding, kTarget);
  // A marker word directly behind the record shows a write past its end.
  rex::Store(kBinding + sizeof(MotionBinding), 0x11111111u);
  MotionBindSet(kBinding, 16, kMotion);
  MotionBindSet(kBinding, -1, kMotion);
  // High halves 0 and 0x11 select slots -1 and 16, just outside 0 to 15.
  MotionBindEvaluate(kBinding, 0x00000, 1.0f);
  MotionBindEvaluate(kBinding, 0x110000, 1.0f);
  EXPECT_EQ(rex::Load<uint32_t>(kBinding + sizeof(MotionBinding)), 0x11111111u);
  for (uint32_t i = 4; i < sizeof(MotionBinding); ++i) ASSERT_EQ(rex::Load<uint8_t>(kBinding + i), 0) << i;
}

// A slot without motion, or an entry the motion does not have, samples
// nothing: the motion's entry table is not read past its end.
TEST_F(MotionTest, EvaluateRefusesAnEmptySlotAndAMissingEntry) {
  WriteTarget({"a"});
  const uint32_t track = WriteTrack(kMotion + 0x800, {{0, 5}});
  WriteMotion({"a"}, 1, {track});
  MotionBindInit(kBinding, kTarget);
  MotionBindSet(kBinding, 0, kMotion);
  rex::Store(kTarget + 8, 1234);
  // In turn: slot 1, which holds no motion; entry 2, one past the two entries; and entry 0xFFFF,
  // the largest the low half can hold.
  for (const uint32_t selector : {0x20000u, 0x10002u, 0x1FFFFu}) {
    MotionBindEvaluate(kBinding, selector, 1.0f);
    EXPECT_EQ(Element(0), 1234) << std::hex << selector;
  }
  MotionBindEvaluate(kBinding, 0x10001, 1.0f);
  EXPECT_EQ(Element(0), 5) << "the last entry is sampled";
}

}  // namespace
}  // namespace qvr1::testing
