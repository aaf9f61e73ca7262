/*
 * Follows the system work block from construction to destruction on a guest block that starts as
 * garbage, so that written and untouched fields can be told apart. Tests construct the block,
 * attach objects made by the renderer double, then compare bytes, use counts, disposed objects and
 * heap blocks. The sound driver inside the block is compared with a reference record that the
 * driver's own functions produce, so its layout is not repeated here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <variant>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/core/resources/shared_ref.h"
#include "game/framework/system_work_block.h"
#include "game/model/message/message_window.h"
#include "game/render/effect/copy_pass.h"
#include "game/render/effect/prim_group.h"
#include "game/render/work/region_target.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_lists.h"
#include "game/sound/sound_driver.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/render_fixture.h"

namespace {

using rex::Load;

// Not 0, so that a field the constructor sets to 0 differs from one it leaves alone.
constexpr uint8_t kGarbage = 0xA5;

// Returns a copy, so a snapshot keeps its contents when the guest block changes later.
std::vector<uint8_t> Bytes(uint32_t at, uint32_t size) {
  const uint8_t* bytes = rex::GuestPtr<uint8_t>(at);
  return {bytes, bytes + size};
}

// The first offset at which two runs of bytes differ, or -1.
int64_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  // Runs of unequal size never count as equal: sizes 4 and 6 give 4, whether or not the first four
  // bytes match.
  if (a.size() != b.size()) return static_cast<int64_t>(std::min(a.size(), b.size()));
  const auto at = std::mismatch(a.begin(), a.end(), b.begin()).first;
  return at == a.end() ? -1 : at - a.begin();
}

// The sound driver's record as the driver itself leaves it, made from garbage
// on a record of its own: reset, then shut down when asked. The slots point
// back at their driver: their pointers are written as the record at `at` has them.
std::vector<uint8_t> DriverRecord(bool shut_down, uint32_t at) {
  const uint32_t driver = MemAlloc(kSoundDriverSize);
  std::fill_n(rex::GuestPtr(driver), kSoundDriverSize, kGarbage);
  SoundDriverReset(driver);
  if (shut_down) SoundDriverShutdown(driver);
  for (auto& slot : rex::GuestPtr<SoundDriver>(driver)->slots) slot.driver = at;
  // Copied before the late shutdown and the free below, so neither shows in the result.
  std::vector<uint8_t> bytes = Bytes(driver, kSoundDriverSize);
  // The driver is shut down exactly once on either path, before the copy or after it, and in both
  // cases before its memory is freed.
  if (!shut_down) SoundDriverShutdown(driver);
  MemHeapFree(driver);
  return bytes;
}

// Gives each test a raw block at `work_`: nothing in it is valid until the test calls
// SystemWorkInit.
class SystemWorkTest : public qvr1::testing::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // Taken before the block is allocated, so the count comes back to this value only when the
    // block itself is freed too.
    start_allocations_ = HeapAllocations();
    work_ = MemAlloc(sizeof(SystemWork));
    std::fill_n(rex::GuestPtr(work_), sizeof(SystemWork), kGarbage);
  }
  // A reference to a new object of the renderer double, held by `ref`.
  void MakeRef(uint32_t ref) {
    // Clears the reference without releasing it, so whatever `ref` held must already have been
    // released or handed over. This is what lets one local be reused in a loop.
    std::fill_n(rex::GuestPtr(ref), 8, uint8_t{0});
    RenderTargetCreate1024(ref, renderer());
  }
  uint32_t work_ = 0;
  uint32_t start_allocations_ = 0;
};

struct FieldStart {
  uint32_t offset;
  // The type held here also sets how many bytes are read: uint8_t{0} at 224 checks that byte
  // alone, while a plain 0 at 232 checks the four bytes 232 to 235. A literal of the wrong type
  // would check the wrong width.
  std::variant<uint8_t, uint16_t, int32_t, float> value;
};

// Every field that the constructor writes, with its start value.
const FieldStart kFieldStarts[] = {
    {224, uint8_t{0}},
    {226, uint16_t{0}},
    {228, uint16_t{0}},
    {232, 0},
    {236, 0},
    {240, uint8_t{0}},
    {244, 0},
    {248, 0},
    {252, 0},
    {256, 0},
    {260, 0},
    {264, 0},
    {268, 0},
    {304, 0.0f},
    {308, 0.0f},
    {312, 1.0f},
    {316, 1.0f},
    {320, 0},
    {324, 0},
    {328, 0},
    {332, 0},
    {336, -1},
    {416, 0},
    {420, 0},
    {424, 0},
    {428, 0},
    {432, 0},
    {436, 0},
    {448, 0},
    {452, 0},
    {784, 0},
    {800, 0},
    {804, 0},
    {808, 0},
    {812, 0},
    {816, 0},
    {820, 0},
    {824, 0},
    {828, 0},
    {832, 0},
    {836, 0},
    {840, 0},
    {844, 0},
    {848, 0},
    {852, 0},
    {856, 0},
    {860, 0},
    {864, 0},
    {868, 0},
    {1064, uint8_t{0}},
    {1065, uint8_t{0}},
    {1066, uint8_t{0}},
    {1067, uint8_t{0}},
    {1068, uint8_t{0}},
    {1072, 1.0f},
    {1076, kWorkOverrideColourStart},
    {1080, kWorkOverrideColourStart},
    {1084, uint8_t{0}},
    {1085, uint8_t{0}},
    {1087, uint8_t{0}},
    {1088, uint8_t{0}},
    {1089, uint8_t{0}},
    {1092, 1},
    {1096, uint8_t{0}},
    {1100, 1.0f},
    {1104, 0},
    {1108, uint8_t{0}},
    {1112, 0},
    {1116, -1},
    {1120, uint8_t{0}},
    {1121, uint8_t{0}},
    {1188, 0},
    {151928, 0},
    {152192, kLightLevelLow},
    {152196, kLightLevelHigh},
    {152200, kLightLevelLow},
    {152204, 1.0f},
    {152208, kLightLevelMid},
    {152212, kLightLevelMid},
    {152216, kLightLevelHigh},
    {152220, 1.0f},
};

TEST_F(SystemWorkTest, InitGivesEveryFieldItsStartValue) {
  EXPECT_EQ(SystemWorkInit(work_), work_);
  for (const FieldStart& field : kFieldStarts) {
    const uint32_t at = work_ + field.offset;
    std::visit([&](auto expected) { EXPECT_EQ(Load<decltype(expected)>(at), expected) << "at +" << field.offset; },
               field.value);
  }
  const SystemWork& w = SystemWorkAt(work_);
  for (uint32_t list :
       {rex::GuestAddressOf(&w.lists.a), rex::GuestAddressOf(&w.lists.b), rex::GuestAddressOf(&w.lists.c),
        rex::GuestAddressOf(&w.lists.d), rex::GuestAddressOf(&w.lists.e)}) {
    const auto& l = *rex::GuestPtr<GuestVector>(list);
    EXPECT_EQ(l.begin, 0u);
    EXPECT_EQ(l.end, 0u);
    EXPECT_EQ(l.capacity, 0u);
    // Even an empty list must already know its heap, as the garbage fill would otherwise remain in
    // this word.
    EXPECT_EQ(l.heap, MemGlobalHeap()) << "list at 0x" << std::hex << list;
  }
  // The embedded records: render state, primitive group, sound driver, message window, data root.
  EXPECT_EQ(w.render_state.depth_write, 1) << "depth writes on";
  EXPECT_EQ(w.render_state.stencil_write_mask, 255u);
  const auto* group = reinterpret_cast<const uint8_t*>(&w.prim_group);
  // Covers just the bytes ahead of the copy pass, which is not all zero: it has a function table,
  // checked next.
  EXPECT_TRUE(std::all_of(group, group + offsetof(PrimGroup, copy_pass), [](uint8_t b) { return b == 0; }))
      << "no effects, renderer or targets";
  EXPECT_EQ(rex::GuestVirtualFunction(rex::GuestAddressOf(&w.prim_group.copy_pass), kPrimObjectDraw),
            rex::GuestAddressOfFunction<&PrimCopyPassDraw>())
      << "the copy pass is constructed";
  EXPECT_EQ(w.prim_group.copy_pass.enabled, 0);
  EXPECT_EQ(w.prim_group.copy_pass.owner.address(), 0u);
  // Both records start from the same garbage, so bytes that the reset does not write match as
  // well, and a stray write by the constructor shows up as an offset.
  EXPECT_EQ(FirstDifference(Bytes(rex::GuestAddressOf(&SystemWorkSoundDriver(work_)), sizeof(SoundDriver)),
                            DriverRecord(false, rex::GuestAddressOf(&SystemWorkSoundDriver(work_)))),
            -1)
      << "the driver's record is as the driver's reset leaves it";
  EXPECT_EQ(SystemWorkMessageWindow(work_).state, kMessageIdle);
  EXPECT_EQ(SystemWorkMessageWindow(work_).choice_width, kMessageChoiceWidth);
  EXPECT_TRUE(std::all_of(std::begin(w.data_root.root), std::end(w.data_root.root), [](char c) { return c == 0; }));
  // Fields that belong to later writers are left as they were.
  for (uint32_t untouched : {0u, 272u, 352u, 464u, 872u, 1086u}) {
    // Offset 1086 lies between 1085 and 1087, which the table expects to be 0, so a single wider
    // write across the three would fail here.
    EXPECT_EQ(Load<uint8_t>(work_ + untouched), kGarbage) << "at +" << untouched;
  }
}

TEST_F(SystemWorkTest, DestroyReleasesEverythingTheBlockOwns) {
  SystemWorkInit(work_);
  SystemWork& w = SystemWorkAt(work_);
  for (const SharedRef* ref : {&w.target_display, &w.target_640x360, &w.target_display_k3f7, &w.region.target,
                               &w.target_bind_kind2, &w.target_640x480, &w.target_320x720}) {
    MakeRef(rex::GuestAddressOf(ref));
  }
  RenderResourceInit(rex::GuestAddressOf(&w.prim_group), renderer());
  w.switches.side_bar_package = MemAlloc(256);
  for (uint32_t i = 0; i < 20; ++i) {
    // These are plain numbers, not objects made by the test: the last pass, i = 19, adds 0x1130
    // here and 0x2130 to the other list. Twenty entries make the lists allocate storage that the
    // destructor has to give back.
    SystemWorkListAddA(work_, 0x1000 + i * 16);
    SystemWorkListAddD(work_, 0x2000 + i * 16);
  }
  SystemWorkListAddB(work_, 0x3000);
  SystemWorkListAddC(work_, 0x4000);
  rex::GuestLocal<SharedRef> stage_effect;
  MakeRef(stage_effect.address());
  // The block takes this reference over, so the test does not release it.
  SystemWorkSetShared(work_, stage_effect.address());
  rex::GuestLocal<SharedRef> kept;
  for (int i = 0; i < 3; ++i) {
    MakeRef(kept.address());
    StdSharedVectorPushBack(rex::GuestAddressOf(&w.lists.e), kept.address());
    // The list holds a use of its own, so dropping the local one leaves the list as sole owner and
    // the object lives until the block is destroyed.
    StdSharedRelease(kept->control);
  }
  // Comes to 13: seven targets placed directly, two made for the primitive group, the stage effect
  // and three in the list.
  const size_t made = Textures().size();

  SystemWorkDestroy(work_);
  // Destroying the block releases what it holds but not its own memory, which is freed separately
  // for the heap count to balance.
  MemHeapFree(work_);
  EXPECT_EQ(Disposed().size(), made) << "every object the block held is disposed of";
  EXPECT_EQ(HeapAllocations(), start_allocations_);
}

TEST_F(SystemWorkTest, SetSharedTakesTheReferenceOver) {
  SystemWorkInit(work_);
  rex::GuestLocal<SharedRef> first;
  MakeRef(first.address());
  const uint32_t first_object = first->object;
  // Read before the call, so the checks do not depend on what it leaves in `first`.
  const uint32_t first_control = first->control;
  SystemWorkSetShared(work_, first.address());
  EXPECT_EQ(SystemWorkAt(work_).shared_stage_effect.object, first_object);
  // A count of 1 shows a move: had the block added a use of its own, it would be 2.
  EXPECT_EQ(SharedUseCount(first_control), 1u);

  rex::GuestLocal<SharedRef> second;
  MakeRef(second.address());
  SystemWorkSetShared(work_, second.address());
  // Checked before the block is destroyed, so the first object went at the replacement itself, and
  // the second is still alive.
  EXPECT_EQ(Disposed(), std::vector<uint32_t>{first_object}) << "the replaced reference is let go";
  SystemWorkDestroy(work_);
}

TEST_F(SystemWorkTest, StopSoundShutsTheDriverDownAndTouchesNothingElse) {
  SystemWorkInit(work_);
  // The expected image is the block as constructed with the driver's part replaced by a shut-down
  // record, so one comparison covers both the driver and its surroundings.
  std::vector<uint8_t> expected = Bytes(work_, sizeof(SystemWork));
  const std::vector<uint8_t> driver = DriverRecord(true, rex::GuestAddressOf(&SystemWorkSoundDriver(work_)));
  std::copy(driver.begin(), driver.end(), expected.begin() + offsetof(SystemWork, sound_driver));
  SystemWorkStopSound(work_);
  EXPECT_EQ(FirstDifference(Bytes(work_, sizeof(SystemWork)), expected), -1)
      << "the driver's record is as the driver's shutdown leaves it, and the rest of the block as it was";
  // Runs on a driver that is already shut down, so destruction has to cope with sound stopped
  // earlier.
  SystemWorkDestroy(work_);
}

TEST_F(SystemWorkTest, RenderResourcesOfThePrimitiveGroup) {
  SystemWorkInit(work_);
  SystemWork& w = SystemWorkAt(work_);
  RenderResourceInit(rex::GuestAddressOf(&w.prim_group), renderer());
  MakeRef(rex::GuestAddressOf(&w.region.target));
  // Order counts in this comparison: the group's two equal requests come first, then the one from
  // MakeRef.
  const std::vector<qvr1::testing::TextureRequest> expected{
      {0, 1280, 720, 5, 0}, {0, 1280, 720, 5, 0}, {3, 1024, 1024, 5, 0}};
  EXPECT_EQ(Textures(), expected);
  const PrimGroup& group = w.prim_group;
  EXPECT_EQ(group.device, renderer());
  // The two requests are identical, so this makes sure they gave separate objects and not one
  // shared by both targets.
  EXPECT_NE(group.target_a.object, group.target_b.object);
  EXPECT_EQ(group.copy_pass.owner.address(), rex::GuestAddressOf(&group)) << "the copy pass is attached";
  SystemWorkDestroy(work_);
  EXPECT_EQ(Disposed().size(), 3u);
}

}  // namespace
