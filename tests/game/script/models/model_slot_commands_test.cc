// The model slot commands: the field setters of the calling context's slot,
// the mesh level's clamps, the offset matrix of one slot or of all 32 slots of
// the calling context, the node word set by name over a real model file and its
// track-state table (empty slot, names that match nothing or lie outside the
// script's data, nodes past the table), and the procedural mesh's block sizes,
// refusals and replacement.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/model/instance/model_instance.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/proc_mesh.h"
#include "game/script/command_helpers/empty_slot.h"
#include "game/script/engine/constants.h"
#include "game/script/models/model_slot_commands.h"
#include "tests/game/script/model_slot_fixture.h"
#include "tests/game/script/operand_words.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::Bits;

using qvr1::testing::LogCapture;
using qvr1::testing::LogHas;
using qvr1::testing::StepRecorder;
using qvr1::testing::Steps;

// A quiet NaN with an extra low bit set. Comparing its bits shows that a value was passed on
// unchanged, which a float comparison cannot, since NaN is unequal to itself.
constexpr uint32_t kNaN = 0x7FC00001;

class ModelSlotCommandsTest : public qvr1::testing::ModelSlotTest {};

TEST_F(ModelSlotCommandsTest, SettersWriteTheCallingContextsSlotOnly) {
  // One setter with its operand words, the last of which is the slot number, and a predicate that
  // tells whether the slot now holds the expected value.
  struct Case {
    const char* name;
    Command command;
    std::vector<uint32_t> words;
    std::function<bool(const EventModelSlot&)> set;
  };
  const std::vector<Case> cases = {
      {"stub flag keeps the low byte",
       EventCmdModelSetStubFlag,
       {0x1FF, 7},
       [](const EventModelSlot& s) { return s.no_op_hook == 0xFF; }},
      {"whole frame keeps the low byte",
       EventCmdModelSetWholeFrame,
       {0x102, 7},
       [](const EventModelSlot& s) { return s.whole_frames == 0x02; }},
      {"spare float is a bit copy",
       EventCmdModelSetSpareFloat,
       {kNaN, 7},
       [](const EventModelSlot& s) { return Bits(s.model_value) == kNaN; }},
      {"light radius",
       EventCmdModelSetLightRadius,
       {Bits(12.5f), 7},
       [](const EventModelSlot& s) { return s.light_radius == 12.5f; }},
      {"draw params: word 1 the draw word, word 0 the data parameter",
       EventCmdModelSetDrawParams,
       {0x11, 0x22, 7},
       [](const EventModelSlot& s) { return s.draw_word == 0x22u && s.data_param == 0x11u; }},
  };
  const std::vector<uint8_t> untouched(sizeof(EventModelSlot), 0);
  for (const Case& c : cases) {
    // Slot 7 is cleared before each setter, so a field left by an earlier case cannot make this
    // one pass.
    std::memset(rex::GuestPtr<uint8_t>(rex::GuestAddressOf(&Slot(7))), 0, sizeof(EventModelSlot));
    EXPECT_EQ(Run(c.command, c.words), 1u) << c.name;
    EXPECT_TRUE(c.set(Slot(7))) << c.name;
    // The calling context is 1, so the same slot of context 0 is compared byte by byte: a setter
    // that picked the wrong context would show whichever field it wrote.
    EXPECT_EQ(std::memcmp(rex::GuestPtr<uint8_t>(rex::GuestAddressOf(&Slot(7, 0))), untouched.data(), untouched.size()),
              0)
        << c.name << ": context 0 touched";
  }

  LogCapture log;
  EXPECT_EQ(Run(EventCmdModelSetStubFlag, {1, 32}), 1u);
  EXPECT_TRUE(LogHas(log, "model slot 32 does not exist")) << "a slot number past the table is refused";
  EXPECT_EQ(Slot(0, 0).no_op_hook, 0) << "slot 32 of context 1 is not slot 0 of the next context";

  // The motion step takes no slot number: its single word goes to the calling context's work, and
  // a negative step is stored as given.
  Run(EventCmdSetMotionStep, {Bits(-0.75f)});
  EXPECT_EQ(Work().motion_step, -0.75f);
}

// Clamping has to leave two inputs alone: -0.0 is not below 0 and keeps its sign, and NaN fails
// both comparisons and passes through.
TEST_F(ModelSlotCommandsTest, MeshLevelIsClampedToZeroToOneAndNaNStaysAsItIs) {
  struct Case {
    uint32_t given;
    uint32_t stored;
  };
  const Case cases[] = {
      {Bits(-0.5f), Bits(0.0f)},
      {Bits(2.0f), Bits(1.0f)},
      {Bits(0.25f), Bits(0.25f)},
      {Bits(1.0f), Bits(1.0f)},
      {Bits(-std::numeric_limits<float>::infinity()), Bits(0.0f)},
      {Bits(std::numeric_limits<float>::infinity()), Bits(1.0f)},
      {Bits(-0.0f), Bits(-0.0f)},
      {kNaN, kNaN},
  };
  for (const Case c : cases) {
    Run(EventCmdModelSetMeshLevel, {c.given, 3});
    // Compared as bits because 0.0 == -0.0 would hide a lost sign and NaN would never compare
    // equal.
    EXPECT_EQ(Bits(Slot(3).mesh_level), c.stored) << std::hex << "given " << c.given;
  }
}

TEST_F(ModelSlotCommandsTest, OffsetPlacesOneSlotOrAllSlotsOfTheCallingContext) {
  const float x = 1.5f, y = -2.0f, z = 3.25f;
  // The words are z, y, x, the enable value and the slot. The result is an identity matrix with
  // the offset in elements 12 to 14.
  Run(EventCmdModelSetOffset, {Bits(z), Bits(y), Bits(x), 1, 5});
  const float expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(Slot(5).placement.m[i], expected[i]) << "element " << i;
  EXPECT_EQ(Slot(5).has_placement, 1u);
  EXPECT_EQ(Slot(4).has_placement, 0u);

  // Offsets of 9 come with the zero enable, so a matrix rewritten in spite of it would show 9
  // instead of 1.5 in element 12.
  Run(EventCmdModelSetOffset, {Bits(9.0f), Bits(9.0f), Bits(9.0f), 0, 5});
  EXPECT_EQ(Slot(5).has_placement, 0u);
  EXPECT_EQ(Slot(5).placement.m[12], x) << "a zero enable keeps the old matrix";

  // Slot -1 stands for all slots of the calling context. The enable value 2 is stored as it is,
  // not reduced to 1.
  Run(EventCmdModelSetOffset, {Bits(z), Bits(y), Bits(x), 2, static_cast<uint32_t>(-1)});
  for (int32_t m = 0; m < kEventModelSlots; ++m) {
    EXPECT_EQ(Slot(m).has_placement, 2u) << "slot " << m;
    EXPECT_EQ(Slot(m).placement.m[13], y) << "slot " << m;
    EXPECT_EQ(Slot(m, 0).has_placement, 0u) << "slot " << m << " of context 0";
    // Element 0 would be 1 had the identity been written here, so 0 shows that the other context's
    // matrix was not built at all.
    EXPECT_EQ(Slot(m, 0).placement.m[0], 0.0f) << "slot " << m << " of context 0";
  }
}

// A model file of three named nodes whose track-state table has two entries,
// so that the third node has none.
class NodeWordTest : public ModelSlotCommandsTest {
 protected:
  // The file must exist before the table, which is created from it. The three texts are offsets
  // into the script's data: "Arm" is node 1 and has an entry, "Tail" is node 2 and has none,
  // "Nose" matches no node. The lookup has to match them against names with a "c01_" prefix.
  void SetUp() override {
    ModelSlotCommandsTest::SetUp();
    file_ = qvr1::testing::WriteModelFile(
        *files_, {{.name = "c01_Hips"}, {.name = "c01_Arm", .parent = 0}, {.name = "c01_Tail", .parent = 0}}, {{}, {}},
        1);
    table_ = SwitchSelectionCreate(file_, 0);
    ASSERT_NE(table_, 0u);
    PutText(0x10, "Arm");
    PutText(0x20, "Tail");
    PutText(0x30, "Nose");
  }
  // Sets handle, data and table together, as the command needs a loaded model for the names and
  // the table for the entries.
  void LoadTracked(EventModelSlot& slot) {
    slot.tracked_handle = 0x100;
    slot.tracked_data = file_;
    slot.track_states = table_;
  }
  SwitchSelection& Header() { return *rex::GuestPtr<SwitchSelection>(table_); }
  SwitchSelectionEntry& Entry(int n) { return SwitchSelectionEntries(table_)[n]; }

  uint32_t file_ = 0;
  uint32_t table_ = 0;
};

TEST_F(NodeWordTest, SetsTheEntryOfTheNamedNodeOfTheTrackedOrThePlainModel) {
  LoadTracked(Slot(2));
  EXPECT_EQ(Run(EventCmdModelSetNodeWord, {0x55, 0x10, 2}), 1u);
  EXPECT_EQ(Entry(1).selected, 0x55);
  EXPECT_EQ(Entry(0).selected, 0);

  // A plain model is the model while one is loaded: its names are looked up.
  const uint32_t plain = qvr1::testing::WriteModelData(*files_, {{.name = "c09_Arm"}, {.name = "c09_Hips"}});
  Slot(2).plain_handle = 0x200;
  Slot(2).plain_data = plain;
  // "Arm" is node 1 in the tracked model but node 0 in the plain one. The word landing in entry 0
  // shows that the plain model's names were used, while the table written is still the slot's own.
  Run(EventCmdModelSetNodeWord, {0x66, 0x10, 2});
  EXPECT_EQ(Entry(0).selected, 0x66);
  EXPECT_EQ(Entry(1).selected, 0x55);
}

TEST_F(NodeWordTest, RefusesNamesThatFindNoEntryAndKeepsTheTable) {
  LoadTracked(Slot(2));
  const std::vector<uint8_t> before(rex::GuestPtr<uint8_t>(table_), rex::GuestPtr<uint8_t>(table_) + 24);
  struct Case {
    uint32_t offset;
    const char* logged;
  };
  // The last two offsets lie outside the script's data: kDataBytes is the first offset past its
  // end, and -8 becomes a huge unsigned number. Both must be refused before a text is read.
  const Case cases[] = {
      {0x30, "no node of the model is named \"Nose\""},
      {0x20, "node 2 (\"Tail\") has no entry"},
      {qvr1::testing::ModelSlotTest::kDataBytes, "no node name ends inside the script's data"},
      {static_cast<uint32_t>(-8), "no node name ends inside the script's data"},
  };
  for (const Case c : cases) {
    LogCapture log;
    EXPECT_EQ(Run(EventCmdModelSetNodeWord, {0x77, c.offset, 2}), 1u);
    EXPECT_TRUE(LogHas(log, c.logged)) << c.logged;
    EXPECT_EQ(std::memcmp(rex::GuestPtr<uint8_t>(table_), before.data(), before.size()), 0) << c.logged;
  }
  EXPECT_EQ(Header().file, file_) << "the header entry stays intact";
}

TEST_F(NodeWordTest, EmptySlotRestartsTheContextBehindACover) {
  StepRecorder recorder;
  StepWatchScope watch{recorder};
  qvr1::testing::SoundCallsNoted sound_calls{recorder};
  const qvr1::testing::ModuleCallsNoted noted;
  // Only the table is set; handle and data stay 0. The slot therefore counts as empty for want of
  // a model, even though there is an entry that could be written.
  Slot(2).track_states = table_;
  EXPECT_EQ(Run(EventCmdModelSetNodeWord, {0x55, 0x10, 2}), kScriptRestartContext);
  // The restart result is accompanied by two values in the calling thread: the address to restart
  // at in v[0] and 0 in v[1].
  EXPECT_EQ(CallingThread().v[0], kEmptySlotRestartAddress);
  EXPECT_EQ(CallingThread().v[1], 0u);
  EXPECT_EQ(recorder.Names(), Steps{"TransitionStartCoverSound"});
  EXPECT_EQ(Entry(1).selected, 0) << "no entry changes";
}

class MeshTest : public ModelSlotCommandsTest {
 protected:
  // Builds slot 6's mesh with the kind and count.
  void Build(int32_t kind, int32_t count) {
    // Word 0 is the count and word 3 the kind. The 1.0 in word 2 is the value that the block size
    // test finds again in the mesh header's `a`.
    EXPECT_EQ(Run(EventCmdModelBuildMesh,
                  {static_cast<uint32_t>(count), Bits(2.0f), Bits(1.0f), static_cast<uint32_t>(kind), 6}),
              1u);
  }
  static int32_t BlocksInUse() { return gPoolState->live_blocks; }
  // The pool's header sits directly in front of the block, so stepping back by its size reaches
  // the source tag and the trailer address.
  static const PoolHeader& FrameOf(uint32_t block) { return *rex::GuestPtr<PoolHeader>(block - sizeof(PoolHeader)); }
};

TEST_F(MeshTest, BlockSizeFollowsTheKindAndTheBuilderFillsIt) {
  struct Case {
    int32_t kind;
    int32_t count;
    uint32_t bytes;
  };
  // Sizes are 16 bytes plus the faces. Kind 0 adds 320 per count: 16 + 3 * 320 = 976. Kind 2 fits
  // 160 * n * (n - 2): 16 + 160 * 5 * 3 = 2416, and 16 + 160 * 8 * 6 = 7696. A count of 0 is
  // allowed and leaves the bare 16 bytes.
  const Case cases[] = {{2, 5, 2416}, {0, 3, 976}, {1, 4, 656}, {3, 4, 656}, {2, 8, 7696}, {2, 0, 16}, {0, 0, 16}};
  for (const Case c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " count " + std::to_string(c.count));
    const int32_t blocks = BlocksInUse();
    // The first case finds the slot without a mesh and adds a block; the later ones replace the
    // mesh of the case before, so the number of live blocks must stay the same.
    const bool replaces = Slot(6).mesh != 0;
    Build(c.kind, c.count);
    EXPECT_EQ(BlocksInUse(), replaces ? blocks : blocks + 1) << "the old mesh is freed";
    const uint32_t mesh = Slot(6).mesh;
    ASSERT_NE(mesh, 0u);
    // For example 2416 + 63 = 2479, and clearing the low six bits gives 2432, which is 38 steps of
    // 64.
    EXPECT_EQ(PoolBlockSize(mesh), (c.bytes + 63) & ~63u) << "the pool hands out steps of 64 bytes";
    EXPECT_EQ(std::string(FrameOf(mesh).source_file), "evmesh") << "the image's source tag";
    EXPECT_EQ(rex::GuestPtr<PoolTrailer>(FrameOf(mesh).own_trailer)->source_line, kModelMeshSourceLine);
    const ProcMesh& header = *rex::GuestPtr<ProcMesh>(mesh);
    EXPECT_EQ(header.type, c.kind);
    EXPECT_EQ(header.face_count, ProcMeshFaceCount(c.kind, c.count));
    EXPECT_EQ(header.a, 1.0f);
    EXPECT_EQ(Slot(6).mesh_level, 0.5f) << "a new mesh starts at the image's level";
  }
}

TEST_F(MeshTest, KindsWithoutMeshAndRefusedCountsLeaveNoMesh) {
  struct Case {
    int32_t kind;
    int32_t count;
    const char* logged;
  };
  // Kinds outside 0 to 3 have no mesh and need no message. For kind 2, n * (n - 2) is negative at
  // 1 and zero at 2; the huge counts would overflow a 32-bit size. One million of kind 0 passes
  // the count check and fails in the pool: 16 + 1000000 * 320 = 320000016.
  const Case cases[] = {
      {5, 3, nullptr},
      {4, 3, nullptr},
      {-1, 3, nullptr},
      {2, 1, "kind 2 cannot have the count 1"},
      {2, 2, "kind 2 cannot have the count 2"},
      {0, -1, "kind 0 cannot have the count -1"},
      {1, 0x40000000, "kind 1 cannot have the count 1073741824"},
      {2, 0x7FFFFFFF, "kind 2 cannot have the count 2147483647"},
      {0, 1000000, "the memory pool has no block of 320000016 bytes"},
  };
  for (const Case c : cases) {
    // A valid mesh is built first in each round, so that there is an old block to free. The count
    // is taken after it, which is why one block fewer is expected even though the new build fails.
    Build(0, 3);
    const uint32_t old = Slot(6).mesh;
    const int32_t blocks = BlocksInUse();
    LogCapture log;
    Build(c.kind, c.count);
    EXPECT_EQ(Slot(6).mesh, 0u) << "kind " << c.kind << " count " << c.count;
    EXPECT_EQ(BlocksInUse(), blocks - 1) << "the old mesh is freed, kind " << c.kind;
    // A size of 0 for the old address shows that this very block was given back, not just some
    // block.
    EXPECT_EQ(PoolBlockSize(old), 0u) << "kind " << c.kind;
    if (c.logged != nullptr) {
      EXPECT_TRUE(LogHas(log, c.logged)) << c.logged;
    }
  }
}

}  // namespace
