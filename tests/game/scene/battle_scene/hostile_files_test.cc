// Hostile loaded files (mods replace archive entries) through the real RunOnce
// and the battle scene's object set, which prepares its texture file with
// RunOnce, relocates its shape file and draws the shapes with textures of the
// texture file: a hostile file is refused, or drawn without a texture; a
// refused file keeps its bytes, and nothing is made or held for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/data/prepared_blocks.h"
#include "game/core/data/run_once.h"
#include "game/core/memory/mem_heap.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/pool.h"
#include "game/render/resources/relocators.h"
#include "game/render/work/system_work.h"
#include "game/scene/battle_scene/object_set/scene_object_set.h"
#include "rex/cpu/guest_call.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/game/render/batch_fixture.h"
#include "tests/game/render/relocatable_files.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/host/log_capture.h"

namespace {

using qvr1::testing::FileBytes;
using qvr1::testing::kPackageEntries;
using qvr1::testing::kPackageTable;

struct HostileCase {
  std::string name;
  std::function<FileBytes()> texture_file;
  std::function<FileBytes()> shape_file;
  bool texture_file_prepared;
  bool shapes_drawn;
  const char* logged;  // a part of the line that tells why
};

std::ostream& operator<<(std::ostream& out, const HostileCase& c) { return out << c.name; }

FileBytes Shapes() { return qvr1::testing::ShapeFile(0); }
FileBytes ShapesNaming(int32_t texture_index) { return qvr1::testing::ShapeFile(texture_index); }
FileBytes Package() { return qvr1::testing::TexturePackage(); }

const HostileCase kCases[] = {
    {"ModelFilesNestedNineDeep", [] { return qvr1::testing::NestedModelFiles(9); }, Shapes, false, true,
     "nest more than 8 levels deep"},
    {"PackageImagePastItsEnd", [] { return Package().Word(kPackageEntries[1] + 24, 0x1000); }, Shapes, false, true,
     "lies outside the file"},
    {"PackageNamingOneEntryTwice", [] { return Package().Word(kPackageTable + 4, kPackageEntries[0]); }, Shapes, false,
     true, "overlap"},
    {"PackageEntryOverItsTable", [] { return Package().Word(kPackageTable + 4, kPackageTable - 16); }, Shapes, false,
     true, "overlap"},
    {"PackageArrivingMarkedPrepared", [] { return Package().Byte(0, '!'); }, Shapes, false, true,
     "arrives marked as prepared"},
    {"EntryFileArrivingMarkedPrepared", [] { return qvr1::testing::EntryFile().Byte(0, '!'); }, Shapes, false, true,
     "arrives marked as prepared"},
    {"ShapeFileArrivingMarkedRelocated", Package, [] { return Shapes().Byte(0, '!'); }, true, false,
     "arrives marked as prepared"},
    {"TextureIndexEqualToTheCount", Package, [] { return ShapesNaming(2); }, true, true, "outside the set"},
    {"TextureIndexFarPastTheCount", Package, [] { return ShapesNaming(100000); }, true, true, "outside the set"},
    {"TextureIndexAtTheLargestInteger", Package, [] { return ShapesNaming(0x7FFFFFFF); }, true, true,
     "outside the set"},
    {"FirstIndexAtTheSmallestInteger", [] { return qvr1::testing::TexturePackage(0x80000000u); }, Shapes, true, true,
     "outside the set"},
};

class HostileFileTest : public qvr1::testing::BatchTest, public ::testing::WithParamInterface<HostileCase> {
 protected:
  void SetUp() override {
    BatchTest::SetUp();
    holder_ = SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)));
    gSystem->resource_holder.object = holder_;
    PoolCreate(kPoolBytes);
    loader_.emplace();
    RunOnceTable& table = *gRunOnceTable;
    table = RunOnceTable{};
    table.count = -1;
    Preparer(0, rex::GuestAddressOfFunction<&RelocModelFile>(), "MDF");
    Preparer(1, rex::GuestAddressOfFunction<&RelocResourcePack>(), "RPK");
    Preparer(2, rex::GuestAddressOfFunction<&RelocEntryOffsets>(), "ENT");
  }
  void TearDown() override {
    loader_.reset();
    sdk::crt::free(gPoolState->buffer);
    BatchTest::TearDown();
  }

  static void Preparer(int index, uint32_t function, const char* tag) {
    gRunOnceTable->entries[index].function = function;
    std::copy_n(tag, 3, gRunOnceTable->entries[index].tag);
  }
  // The file in a pool block of its own, as the loader hands it out.
  static uint32_t Load(const FileBytes& file) {
    const auto size = static_cast<uint32_t>(file.bytes().size());
    const uint32_t block = PoolAlloc(size, 0, 0, 0);
    std::copy(file.bytes().begin(), file.bytes().end(), rex::GuestPtr<uint8_t>(block));
    return block;
  }
  static std::vector<uint8_t> Bytes(uint32_t at, size_t size) {
    return std::vector<uint8_t>(rex::GuestPtr<uint8_t>(at), rex::GuestPtr<uint8_t>(at) + size);
  }
  static bool Holds(const GuestVector& list, uint32_t value) {
    for (uint32_t at = list.begin; at < list.end; at += 4) {
      if (rex::Load<uint32_t>(at) == value) return true;
    }
    return false;
  }
  // The render resources made from packages.
  uint32_t LiveResources() const {
    const GuestVector& live = *rex::GuestPtr<GuestVector>(SharedRegistryVector(holder_, kRegistryLiveResources));
    return (live.end - live.begin) / sizeof(SharedRef);
  }

  static constexpr uint32_t kPoolBytes = 0x10000;
  uint32_t holder_ = 0;
  std::optional<qvr1::testing::LoaderPools> loader_;
};

TEST_P(HostileFileTest, IsRefusedOrDrawnWithoutATextureAndNothingIsMadeOrHeldForIt) {
  const HostileCase& c = GetParam();
  const FileBytes texture_bytes = c.texture_file();
  const uint32_t textures = Load(texture_bytes);
  const uint32_t shapes = Load(c.shape_file());
  qvr1::testing::LogCapture log;
  SceneObjectSet& set = *gSceneObjectSet;
  set.handles[kObjectSetTextureFile] = qvr1::testing::LoaderPools::Finished(textures);
  set.handles[kObjectSetShapeFile] = qvr1::testing::LoaderPools::Finished(shapes);

  SceneObjectSetBind();
  set.mode = 0;
  SceneObjectSetDrawTask(0);

  const std::vector<qvr1::testing::DrawnBatch> drawn = TakeDrawnBatches();
  EXPECT_EQ(drawn.size(), c.shapes_drawn ? qvr1::testing::kShapeEntries : 0u);
  for (const qvr1::testing::DrawnBatch& batch : drawn) EXPECT_EQ(batch.textures[0], 0u);
  EXPECT_EQ(SystemWorkAt(work_).texture.entry.address(), 0u);
  EXPECT_EQ(PreparedBlockKnown(textures), c.texture_file_prepared);
  if (!c.texture_file_prepared) {
    EXPECT_EQ(Bytes(textures, texture_bytes.bytes().size()), texture_bytes.bytes());
    EXPECT_EQ(LiveResources(), 0u);
    const RegistryLists& lists = SystemWorkAt(work_).lists;
    EXPECT_FALSE(Holds(lists.a, textures) || Holds(lists.b, textures));
  }
  const std::vector<std::string> lines = log.messages();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [&](const std::string& line) { return line.find(c.logged) != std::string::npos; }))
      << "no line tells: " << c.logged;

  SceneObjectSetRelease();
  EXPECT_EQ(qvr1::testing::HandlesTaken(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFileTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

}  // namespace
