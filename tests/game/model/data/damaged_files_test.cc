// Damaged model and motion files are refused whole: the model code takes
// nothing of them, writes nothing into them, and logs an error naming them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "game/core/motion/track_keys.h"
#include "game/model/constants.h"
#include "game/model/create/instance_create.h"
#include "game/model/data/model_check.h"
#include "game/model/data/model_file.h"
#include "game/model/data/motion_check.h"
#include "game/model/data/motion_file.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/render/resources/pool.h"
#include "rex/memory/guest_access.h"
#include "tests/game/model/support/model_fixture.h"
#include "tests/support/host/log_capture.h"

namespace qvr1::testing {
namespace {

// Bytes() snapshots this many bytes and Outside() measures from it, so the files that the damages
// are applied to must be created with this size.
constexpr uint32_t kFileBytes = 0x4000;

// A model with meshes: a root with a two-batch mesh, a child with a sphere, a leaf.
std::vector<NodePlan> Nodes() {
  // The meshes exist to give the damages a target: two batches using parts 0 and 1, then a sphere
  // and a member list on the child. A damage that reaches through a mesh field needs that field to
  // be present here.
  MeshPlan batches{.batches = {{.part = 0, .id = 1}, {.part = 1, .id = 2}}, .part_draw_flags = {0, 0}};
  MeshPlan sphere{.batches = {{.id = 3}}, .sphere_centre = Floats3{0, 0, 0}, .sphere_radius = 1.0f, .members = {3}};
  return {
      {.name = "Root", .mesh = batches}, {.name = "Arm", .parent = 0, .mesh = sphere}, {.name = "Hand", .parent = 1}};
}

// One fault in an otherwise sound file. The name labels a failing round, and apply is handed the
// guest address of the file and edits it in place.
struct Damage {
  std::string name;
  std::function<void(uint32_t file)> apply;
};

// These helpers follow the file's own links afresh on each call, so they see earlier edits. Once a
// link or count is damaged, a later call may no longer lead to the same record.
ModelFile& Header(uint32_t file) { return *rex::GuestPtr<ModelFile>(file); }
ModelData& Data(uint32_t file) { return *rex::GuestPtr<ModelData>(ModelFileData(Header(file))); }
HierNode& Node(uint32_t file, int i) { return Data(file).nodes.get()[i]; }
SwitchNode& Switch(uint32_t file, int i) { return Header(file).switch_root.get()[i]; }
// The result lies 0x1000 bytes past the end when given the file's start: 0x4000 + 0x1000 = 0x5000
// bytes on. The names case subtracts 16 and is still well outside.
uint32_t Outside(uint32_t file) { return file + kFileBytes + 0x1000; }

// Each row breaks a single rule, so a refusal points to one check. The values are picked to pass
// the neighbouring checks: 256 nodes is within the count limit but more than the file holds, while
// 4 nodes fits the limit but the tree has 3. Rows up to the attachment damage the model data; the
// rows from the model table onward touch only the file header or the switch nodes, which
// ModelInstanceCreate is not given.
const std::vector<Damage>& ModelDamages() {
  static const std::vector<Damage> damages = {
      {"no nodes", [](uint32_t f) { Data(f).node_count = 0; }},
      {"more than 256 nodes", [](uint32_t f) { Data(f).node_count = 257; }},
      {"a negative node count", [](uint32_t f) { Data(f).node_count = -1; }},
      {"more nodes than the file holds", [](uint32_t f) { Data(f).node_count = 256; }},
      {"more nodes than the tree", [](uint32_t f) { Data(f).node_count = 4; }},
      {"a node array outside the file", [](uint32_t f) { Data(f).nodes = Outside(f); }},
      {"a child into the middle of a node", [](uint32_t f) { Node(f, 0).child = Node(f, 0).child + 4; }},
      {"a child cycle", [](uint32_t f) { Node(f, 2).child = Data(f).nodes; }},
      {"a sibling cycle", [](uint32_t f) { Node(f, 1).sibling = rex::GuestAddressOf(&Node(f, 1)); }},
      {"a link out of depth-first order", [](uint32_t f) { Node(f, 0).child = rex::GuestAddressOf(&Node(f, 2)); }},
      {"a second root", [](uint32_t f) { Node(f, 0).sibling = rex::GuestAddressOf(&Node(f, 1)); }},
      {"names outside the file", [](uint32_t f) { Data(f).names = Outside(f) - 16; }},
      {"a name without a terminator",
       [](uint32_t f) { std::fill_n(rex::GuestPtr<char>(Data(f).names + 32), 32, 'x'); }},
      {"a mesh outside the file", [](uint32_t f) { Node(f, 2).mesh = Outside(f); }},
      {"a negative batch count", [](uint32_t f) { Node(f, 0).mesh->batches->count = -2; }},
      {"batches past the file", [](uint32_t f) { Node(f, 0).mesh->batches->count = 1000; }},
      {"a batch part past the file", [](uint32_t f) { MeshBatchAt(Node(f, 0).mesh->batches, 1)->part_index = 0xFFFF; }},
      {"a sphere outside the file", [](uint32_t f) { Node(f, 1).mesh->sphere = Outside(f); }},
      {"a mesh extension outside the file", [](uint32_t f) { Node(f, 0).mesh->extension = Outside(f); }},
      {"a member list past the file", [](uint32_t f) { Node(f, 1).mesh->extension->member_count = 0x100000; }},
      {"an attachment outside the file", [](uint32_t f) { Node(f, 1).mesh->extension->geometry = Outside(f); }},
      {"a model table outside the file", [](uint32_t f) { Header(f).model_table = Outside(f); }},
      {"no nested model data", [](uint32_t f) { Header(f).nested_count = 0; }},
      {"more than 256 switch nodes", [](uint32_t f) { Header(f).switch_count = 257; }},
      {"switch nodes without alternatives", [](uint32_t f) { Header(f).alternative_count = 0; }},
      {"a switch child cycle", [](uint32_t f) { Switch(f, 1).child = Header(f).switch_root; }},
      {"an alternative's node outside the file",
       [](uint32_t f) { Switch(f, 1).alternatives.get()[1].node = Outside(f); }},
      {"alternatives outside the file", [](uint32_t f) { Switch(f, 0).alternatives = Outside(f); }},
  };
  return damages;
}

// The counterpart of Damage for motion files; apply is handed the address of the motion set.
struct MotionDamage {
  std::string name;
  std::function<void(uint32_t set)> apply;
};

MotionSet& Set(uint32_t set) { return *rex::GuestPtr<MotionSet>(set); }
MotionClip& Clip(uint32_t set) { return *MotionSetClip(Set(set), 0); }
// The track damaged by the key cases is the translation track of the first clip's first track
// entry, which the test's plan gives two keys.
TrackHeader& FirstTrack(uint32_t set) { return *rex::GuestPtr<TrackHeader>(ClipTracksOf(Clip(set), 0).translation); }

// Each row again breaks one rule. 40000 tracks exceed 32767, the largest index that the int16_t
// entries of an instance's node map can hold. 100000 keys exceed the 16384 bytes of the file even
// at one byte each.
const std::vector<MotionDamage>& MotionDamages() {
  static const std::vector<MotionDamage> damages = {
      {"a negative clip count", [](uint32_t s) { Set(s).clip_count = -1; }},
      {"clips past the file", [](uint32_t s) { Set(s).clip_count = 5000; }},
      {"more tracks than a node map holds", [](uint32_t s) { Set(s).track_count = 40000; }},
      {"track names outside the file", [](uint32_t s) { Set(s).track_names = Outside(s); }},
      {"a track name without a terminator",
       [](uint32_t s) { std::fill_n(rex::GuestPtr<char>(Set(s).track_names), 32, 'x'); }},
      {"a clip's track table outside the file", [](uint32_t s) { Clip(s).tracks = Outside(s); }},
      {"a track without keys", [](uint32_t s) { FirstTrack(s).key_count = 0; }},
      {"keys past the file", [](uint32_t s) { FirstTrack(s).key_count = 100000; }},
      {"a track outside the file", [](uint32_t s) { rex::Store<uint32_t>(Clip(s).tracks + 4, Outside(s)); }},
  };
  return damages;
}

// The bytes are copied out, so a later comparison shows writes made to guest memory in the
// meantime.
std::vector<uint8_t> Bytes(uint32_t at, uint32_t size) {
  const uint8_t* p = rex::GuestPtr<uint8_t>(at);
  return {p, p + size};
}

class DamagedFilesTest : public ModelTest {
 protected:
  // The second switch node is a child of the first and every alternative is filled, because the
  // damages edit node 1's child link and its second alternative.
  uint32_t GoodModelFile(GuestFile& file) {
    const NodePlan hand = Nodes()[2];
    return WriteModelFile(file, Nodes(), {{.alternatives = {hand, hand}}, {.parent = 0, .alternatives = {hand, hand}}},
                          2);
  }
};

// The baseline for the refusals below: if this file were refused too, those tests would pass
// without showing anything about the damage.
TEST_F(DamagedFilesTest, AWholeModelFileIsTakenWhenNothingIsDamaged) {
  GuestFile file(kFileBytes);
  const uint32_t address = GoodModelFile(file);
  const uint32_t selection = SwitchSelectionCreate(address, 0);
  ASSERT_NE(selection, 0u);
  EXPECT_NE(ModelInstanceFromFile(selection, 0, 0), 0u);
  EXPECT_TRUE(NodeTreeAccepted(Data(address).nodes, "test"));
}

TEST_F(DamagedFilesTest, DamagedModelFilesAreRefusedUntouched) {
  for (const Damage& damage : ModelDamages()) {
    SCOPED_TRACE(damage.name);
    // Damage stays in the file, so each round writes a new one; otherwise a refusal could come
    // from an earlier row.
    GuestFile file(kFileBytes);
    const uint32_t address = GoodModelFile(file);
    // The address is taken before the damage, so that it does not depend on header fields such as
    // nested_count that a row changes.
    const uint32_t model = ModelFileData(Header(address));
    damage.apply(address);
    // The snapshot follows the damage, so that only bytes written by the calls under test count as
    // a difference.
    const std::vector<uint8_t> before = Bytes(address, kFileBytes);
    LogCapture log;
    EXPECT_EQ(SwitchSelectionCreate(address, 0), 0u);
    // Creation from bare model data sees neither the file header nor the switch nodes. It must
    // succeed for rows that damage only those and fail for the rest, and comparing with
    // ModelDataAccepted covers both kinds without listing them.
    EXPECT_EQ(ModelInstanceCreate(model, 0, 0) != 0, ModelDataAccepted(model, "test"))
        << "an instance exactly when the model data itself is sound";
    EXPECT_EQ(Bytes(address, kFileBytes), before) << "nothing written into the file";
    // Only the start of the message is compared, because the reason after the colon differs from
    // row to row.
    EXPECT_TRUE(log.ContainsPrefix(
        fmt::format("SwitchSelectionCreate: the model file at 0x{:08X} (tag \"MDF\") is refused: ", address)));
  }
}

TEST_F(DamagedFilesTest, DamagedNodeTreesAreNotDrawnAndFilesOutsideThePoolAreRefused) {
  GuestFile file(kFileBytes);
  const uint32_t address = GoodModelFile(file);
  // Hand's child now points back to the root, so a walk of the tree would never end; the check has
  // to notice this from the node array's address alone.
  Node(address, 2).child = Data(address).nodes;
  EXPECT_FALSE(NodeTreeAccepted(Data(address).nodes, "test"));
  // This model data is a guest local and not a block of the pool, so there is no file extent to
  // check its addresses against. A count of 1 is in range, so the count is not what gets it
  // refused.
  rex::GuestLocal<ModelData> loose;
  loose->node_count = 1;
  EXPECT_FALSE(ModelDataAccepted(loose.address(), "test"));
}

TEST_F(DamagedFilesTest, RecordsPastTheLoadedBytesLieOutsideTheFileThoughInsideItsPoolBlock) {
  // The size is 16384 - 48 = 16336 bytes, which is 255.25 steps of 64 and rounds up to 256 steps,
  // or 16384 bytes.
  constexpr uint32_t kLoadedBytes = kFileBytes - 48;  // the pool's 64-byte grid keeps 48 bytes more
  TrackPlan track{.rotation = {{0, 0, 0, 0}}, .translation = {{0, 0, 0, 0}, {9, 1, 1, 1}}};
  const MotionPlan motion{{"Root", "Arm"}, {{.frames = 10, .tracks = {track, track}}}};
  struct Case {
    uint32_t names_end;  // where the two track names end, from the file's start
    bool accepted;
  };
  // In the first case the names end exactly at the last loaded byte and are accepted, so the limit
  // itself is allowed. In the second they end 48 bytes later, still inside the pool block but past
  // the loaded bytes.
  for (const Case c : {Case{kLoadedBytes, true}, Case{kFileBytes, false}}) {
    GuestFile file(kLoadedBytes);
    // The test rests on the block being larger than the loaded bytes; without that gap the second
    // case would not tell the two limits apart.
    ASSERT_EQ(PoolBlockSize(file.address()), kFileBytes);
    const uint32_t set = WriteMotionSet(file, motion);
    Set(set).track_names = file.address() + c.names_end - 2 * qvr1::model::kNameBytes;
    EXPECT_EQ(MotionSetAccepted(set, "test"), c.accepted) << "names ending at +" << c.names_end;
  }
}

TEST_F(DamagedFilesTest, TreesDeeperThanTheMatrixStackAllowsAreRefused) {
  std::vector<NodePlan> chain;
  // Each node is the child of the one before it, and i = 0 gives parent -1, the root. The chain is
  // one level deeper than allowed.
  for (int i = 0; i < qvr1::model::kMaxTreeDepth + 1; ++i) chain.push_back({.name = "n", .parent = i - 1});
  GuestFile deep(kFileBytes);
  EXPECT_FALSE(ModelDataAccepted(WriteModelData(deep, chain), "test"));
  // Dropping the last node leaves exactly kMaxTreeDepth levels, which must still be accepted: the
  // limit is inclusive.
  chain.pop_back();
  GuestFile deepest_taken(kFileBytes);
  EXPECT_TRUE(ModelDataAccepted(WriteModelData(deepest_taken, chain), "test"));
}

TEST_F(DamagedFilesTest, DamagedMotionSetsAreRefusedUntouched) {
  GuestFile model_file(kFileBytes);
  const uint32_t instance = ModelInstanceCreate(WriteModelData(model_file, Nodes()), 0, 0);
  TrackPlan track{.rotation = {{0, 0, 0, 0}}, .translation = {{0, 0, 0, 0}, {9, 1, 1, 1}}};
  const MotionPlan motion{{"Root", "Arm"}, {{.frames = 10, .tracks = {track, track}}}};
  {
    GuestFile file(kFileBytes);
    // The undamaged set goes into slot 0 to show that this motion plan binds, so the refusals
    // below come from the damage and not from the plan.
    MotionBind(instance, 0, WriteMotionSet(file, motion));
    EXPECT_NE(InstanceAt(instance).motions[0], 0u) << "the sound set binds";
  }
  for (const MotionDamage& damage : MotionDamages()) {
    SCOPED_TRACE(damage.name);
    GuestFile file(kFileBytes);
    const uint32_t set = WriteMotionSet(file, motion);
    damage.apply(set);
    const std::vector<uint8_t> before = Bytes(file.address(), kFileBytes);
    LogCapture log;
    MotionBind(instance, 1, set);
    // Slot 1 has been empty since creation and the sound set went into slot 0, so a zero here
    // shows that no refused set was stored, in this round or an earlier one.
    EXPECT_EQ(InstanceAt(instance).motions[1], 0u);
    EXPECT_EQ(Bytes(file.address(), kFileBytes), before);
    EXPECT_TRUE(log.ContainsPrefix(fmt::format("MotionBind: the motion set at 0x{:08X}", set)));
  }
}

}  // namespace
}  // namespace qvr1::testing
