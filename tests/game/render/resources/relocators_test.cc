/*
 * Builds small files word by word in pool blocks, runs a relocator over them and checks that the
 * offsets inside have become addresses. Offsets count from the file's start, so a stored 0x80 must
 * read f + 0x80 afterwards. A file that is refused has to come back byte for byte as it was. The
 * tests of nested files enter through RunOnce, which picks a relocator by the file's tag. The
 * renderer objects made on the way are followed until PoolFree or a work list release drops the
 * file they belong to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "game/core/data/run_once.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/resources/mesh_buffer.h"
#include "game/platform/system/system_object.h"
#include "game/render/resources/loader_records.h"
#include "game/render/resources/relocators.h"
#include "game/render/resources/resource_lists.h"
#include "game/render/work/registry_lists.h"
#include "rex/cpu/guest_call.h"
#include "tests/game/render/data_test_fixture.h"
#include "tests/game/render/relocatable_files.h"
#include "tests/support/guest/guest_region.h"

namespace {

using qvr1::testing::FakePlatform;
using qvr1::testing::PlatformCall;

class RelocatorsTest : public qvr1::testing::DataFileTest {
 protected:
  // An entry-table file: 3 entries at 0x40, M = 2, a second offset 0x30; its
  // tables end at 0xB8. It lies `at` bytes into a pool block of its own.
  static uint32_t EntryTableFile(uint32_t kind0, uint32_t kind1, uint32_t at = 0) {
    const uint32_t f = NewFile(at + 256, "ENT") + at;
    if (at != 0) std::copy_n(rex::GuestPtr<uint8_t>(f - at), 4, rex::GuestPtr<uint8_t>(f));  // the marker and tag
    // M = 2 is the number of records in a block: kind 9 has two words a record and kind 25 three,
    // so the blocks fill 0x80 to 0x90 and 0xA0 to 0xB8. The third entry has block offset 0 and
    // some record words are 0, to show that such zeros stay zero.
    Words(f + 16, {3, 0x40, 2, 0x30});
    Words(f + 0x40, {kind0, 0, 0, 0x80, kind1, 0, 0, 0xA0, kind0, 0, 0, 0});
    Words(f + 0x80, {0x10, 0, 0x14, 0x18});
    Words(f + 0xA0, {0x20, 0x24, 0, 0, 0x28, 0x2C});
    return f;
  }
};

TEST_F(RelocatorsTest, EntryRecordsFollowTheKindWithoutItsFlagBits) {
  // 0x29 is 0x20 + 9 and 0x59 is 0x40 + 25, so the two entries have to be walked like plain kinds
  // 9 and 25.
  const uint32_t f = EntryTableFile(0x29, 0x59);
  RelocEntryRecords(f);
  EXPECT_EQ(Word(f + 20), f + 0x40);
  EXPECT_EQ(Word(f + 28), f + 0x30);
  EXPECT_EQ(Word(f + 0x40 + 12), f + 0x80);
  EXPECT_EQ(Word(f + 0x50 + 12), f + 0xA0);
  EXPECT_EQ(Word(f + 0x60 + 12), 0u);
  const uint32_t d0[] = {f + 0x10, 0, f + 0x14, f + 0x18};
  const uint32_t d1[] = {f + 0x20, f + 0x24, 0, 0, f + 0x28, f + 0x2C};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Word(f + 0x80 + i * 4), d0[i]) << i;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Word(f + 0xA0 + i * 4), d1[i]) << i;
}

TEST_F(RelocatorsTest, EntryFieldsRelocateThePlus4FieldOnlyWhileCounted) {
  for (uint32_t counted : {0u, 1u}) {
    const uint32_t f = NewFile(256, "ENT");
    Words(f + 16, {1, 0x40});
    // The record's word at +8 is the count. Offset 0 isn't skipped at +4: with a count of 1 it
    // becomes f + 0, the file itself, and with a count of 0 it is left alone.
    Words(f + 0x40, {9, 0, 0, 0x80});
    Words(f + 0x80, {0x10, 0, counted});
    RelocEntryFields(f);
    EXPECT_EQ(Word(f + 0x80), f + 0x10);
    EXPECT_EQ(Word(f + 0x84), counted ? f : 0u);
    EXPECT_EQ(Word(f + 0x88), counted);
  }
}

TEST_F(RelocatorsTest, FilesWithoutEntriesOrWithBadOffsetsStayUnchanged) {
  struct Case {
    const char* what;
    uint32_t at;
    uint32_t value;
  };
  for (const Case& c : {Case{"no entries", 16, 0}, Case{"negative count", 16, 0xFFFFFFFF}, Case{"no table", 20, 0},
                        Case{"table outside", 20, 0x1000}, Case{"count past the end", 16, 1000},
                        Case{"block outside", 0x40 + 12, 0xFFFF0}, Case{"record offset outside", 0x84, 0x100},
                        Case{"record count past the end", 24, 0x7FFFFFFF},
                        // passes the check, and its second walk of the block meets addresses
                        Case{"two entries naming one block", 0x50 + 12, 0x80}}) {
    // A fresh file with one word spoilt. 0x100 at 0x84 is the tightest case, the first byte past a
    // 256-byte file; 1000 entries of 16 bytes would run to 16,000 bytes. Comparing all 256 bytes
    // also catches a relocator that gives up half way.
    const uint32_t f = EntryTableFile(9, 25);
    Words(f + c.at, {c.value});
    const auto before = Bytes(f, 256);
    RelocEntryRecords(f);
    EXPECT_EQ(Bytes(f, 256), before) << c.what;
  }
}

TEST_F(RelocatorsTest, ModelDataMeshGetsItsMeshBufferFromTheRenderer) {
  const uint32_t f = NewFile(512, "MDM");
  // Two nodes of 80 bytes at 0x80 and 0xD0, then 88 bytes of vertices at 0x160 (two of 44) and 12
  // bytes of indices at 0x1C0 (six of 2).
  Words(f + 16, {2, 0x80, 0, 0x120, 0, 0, 0x160, 88, 0x1C0, 12});
  Words(f + 0x80 + 52, {0x1D0, 0xD0});  // node 0: mesh record and first child
  Words(f + 0x1D0, {0, 0x1E0, 0, 0, 0});
  for (uint32_t i = 0; i < 88; ++i) rex::Store<uint8_t>(f + 0x160 + i, static_cast<uint8_t>(i + 1));
  RelocModelDataMesh(f);

  EXPECT_EQ(rex::Load<uint16_t>(f + 0x80 + 72), 0);
  EXPECT_EQ(rex::Load<uint16_t>(f + 0xD0 + 72), 1);
  EXPECT_EQ(Word(f + 0x80 + 52), f + 0x1D0);
  EXPECT_EQ(Word(f + 0x80 + 56), f + 0xD0);
  EXPECT_EQ(Word(f + 0x1D0 + 16), f);  // no zero test: names the file itself
  EXPECT_EQ(Word(f + 0x1D0 + 4), f + 0x1E0);
  EXPECT_EQ(Word(f + 48), f + 0x1C0);

  // The word that held the vertex offset now holds the mesh buffer's address, so from here on the
  // vertex data is found through the buffer's description.
  const uint32_t mesh = Word(f + 40);
  EXPECT_EQ(platform_->HolderObjects(0), std::vector<uint32_t>{mesh});
  const auto* buffer = rex::GuestPtr<MeshBuffer>(mesh);
  // A shared reference is two words, and the use count is reached through the second, hence begin
  // + 4. One use means that the holder alone keeps the mesh alive.
  EXPECT_EQ(SharedUseCount(rex::Load<uint32_t>(rex::GuestPtr<GuestVector>(platform_->holder())->begin + 4)), 1u);
  EXPECT_EQ(buffer->desc.vertex_data, f + 0x160);
  EXPECT_EQ(buffer->desc.vertex_stride, 44u);
  EXPECT_EQ(buffer->desc.index_width, 2u);
  const uint32_t vertices = buffer->vertex_buffer.object;
  EXPECT_EQ(Bytes(Word(vertices + 4), 88), Bytes(f + 0x160, 88));
  const uint32_t r = platform_->renderer();
  const std::vector<PlatformCall> expected{{"CreateVertexBuffer", {r, 88}},
                                           {"Lock", {vertices}},
                                           {"Unlock", {vertices}},
                                           {"CreateIndexBuffer", {r, 12, 2}},
                                           {"Lock", {buffer->index_buffer.object}},
                                           {"Unlock", {buffer->index_buffer.object}},
                                           {"CreateFormatResource", {r, 0}}};
  EXPECT_EQ(FakePlatform::Calls(), expected);
}

TEST_F(RelocatorsTest, ModelDataKeepsAddressesAndPointsEmptyGroupListsAtThemselves) {
  const uint32_t f = NewFile(512, "MDD");
  Words(f + 16, {1, 0x40});
  Words(f + 0x40 + 52, {0x100, 0, 0xFFFFFF00});  // mesh record; a sibling that is an address already
  Words(f + 0x100, {0, 0, 0x140, 0});            // group table Q at 0x140
  Words(f + 0x140 + 12, {1});
  Words(f + 0x150, {0, 1, 0x180, 0, 0});  // group: one 32-byte record at 0x180, no 16-byte list
  Words(f + 0x180 + 12, {0});
  RelocModelData(f);
  EXPECT_EQ(Word(f + 0x40 + 60), 0xFFFFFF00u);
  // The group counts no 16-byte records, so its list word at +16 gets its own address, f + 0x160.
  // The zero at +12 of its one 32-byte record becomes f instead.
  EXPECT_EQ(Word(f + 0x158), f + 0x180);
  EXPECT_EQ(Word(f + 0x180 + 12), f);
  EXPECT_EQ(Word(f + 0x150 + 16), rex::GuestAddressOf(rex::GuestPtr(f + 0x150 + 16)));
}

class ModelFileTest : public RelocatorsTest {
 protected:
  void SetUp() override {
    RelocatorsTest::SetUp();
    RunOnceTable& table = *gRunOnceTable;
    // The table is emptied first, so that no more than these three tags lead to a relocator.
    table = RunOnceTable{};
    table.entries[0].function = rex::GuestAddressOfFunction<&RelocModelFile>();
    std::strncpy(table.entries[0].tag, "MDF", 4);
    table.entries[1].function = rex::GuestAddressOfFunction<&RelocModelDataMesh>();
    std::strncpy(table.entries[1].tag, "MDM", 4);
    table.entries[2].function = rex::GuestAddressOfFunction<&RelocResourcePack>();
    std::strncpy(table.entries[2].tag, "RPK", 4);
  }
  // A model file with one nested model data file at 0x100 (a mesh of 44 bytes).
  static uint32_t ModelFile(uint32_t nested_offset) {
    const uint32_t f = NewFile(1024, "MDF");
    Words(f + 24, {1, 0x40});
    Words(f + 0x40, {nested_offset});
    // The nested file lies at 0x100 whatever the list says, so a test can name another offset. Its
    // 44 bytes of vertices are one vertex and its 6 bytes of indices three.
    const uint32_t nested = f + 0x100;
    Words(nested, {0x234D444D});  // "#MDM"
    Words(nested + 16, {1, 0x40, 0, 0, 0, 0, 0x90, 44, 0xC0, 6});
    return f;
  }
};

TEST_F(ModelFileTest, NestedFilesArePreparedAndReleasedWithTheirModelFile) {
  const uint32_t f = ModelFile(0x100);
  EXPECT_EQ(RunOnce(f), 1u);
  const uint32_t nested = f + 0x100;
  EXPECT_EQ(Word(f + 0x40), nested);
  // The '!' in place of '#' marks the nested file as prepared. List a names the outer file alone:
  // nested model data is released through it.
  EXPECT_EQ(rex::Load<uint8_t>(nested), '!');
  const uint32_t mesh = Word(nested + 40);
  EXPECT_EQ(platform_->HolderObjects(0), std::vector<uint32_t>{mesh});
  EXPECT_EQ(platform_->List(&RegistryLists::a), std::vector<uint32_t>{f});

  // Freeing the block moves the mesh from the holder's vector 0 to its vector 2, where it is still
  // held.
  PoolFree(f);
  EXPECT_TRUE(platform_->List(&RegistryLists::a).empty());
  EXPECT_TRUE(platform_->HolderObjects(0).empty());
  EXPECT_EQ(platform_->HolderObjects(2), std::vector<uint32_t>{mesh});
}

TEST_F(ModelFileTest, ModelDataOfItsOwnIsReleasedWithItsBlock) {
  const uint32_t f = NewFile(256, "MDM");
  Words(f + 16, {1, 0x40, 0, 0, 0, 0, 0x90, 44, 0xC0, 6});
  EXPECT_EQ(RunOnce(f), 1u);
  const uint32_t mesh = Word(f + 40);
  EXPECT_EQ(platform_->HolderObjects(0), std::vector<uint32_t>{mesh});
  EXPECT_EQ(platform_->List(&RegistryLists::a), std::vector<uint32_t>{f});

  PoolFree(f);
  EXPECT_TRUE(platform_->List(&RegistryLists::a).empty());
  EXPECT_TRUE(platform_->HolderObjects(0).empty());
  EXPECT_EQ(platform_->HolderObjects(2), std::vector<uint32_t>{mesh});
}

TEST_F(ModelFileTest, AModelFileWrittenOverAfterItsPreparationIsReleasedFromInsideItsBlock) {
  const uint32_t f = ModelFile(0x100);
  RunOnce(f);
  const uint32_t mesh = Word(f + 0x100 + 40);
  // A walk by this count would run far beyond the 1024-byte block, so the release must stay within
  // the block and still let go of the one mesh, once.
  Words(f + 24, {0x7FFFFFFF});  // as a nested file's preparation may leave the count
  PoolFree(f);
  EXPECT_TRUE(platform_->List(&RegistryLists::a).empty());
  EXPECT_EQ(platform_->HolderObjects(2), std::vector<uint32_t>{mesh});
}

TEST_F(ModelFileTest, AModelFileNestingItselfOrAFileOfAnotherKindIsRefusedWhole) {
  struct Case {
    const char* what;
    uint32_t nested_offset;
    uint32_t nested_tag;
  };
  // "RPK" has a relocator of its own in the table, so the package is refused for its kind and not
  // for want of a function. Even the '#' markers have to stay as they were.
  for (const Case& c : {Case{"itself", 0, 0x234D444D}, Case{"a package", 0x100, 0x2352504B}}) {
    SCOPED_TRACE(c.what);
    const uint32_t f = ModelFile(c.nested_offset);
    Words(f + 0x100, {c.nested_tag});
    const auto before = Bytes(f, 1024);
    RunOnce(f);
    EXPECT_EQ(Bytes(f, 1024), before);
    EXPECT_TRUE(platform_->List(&RegistryLists::a).empty());
    EXPECT_TRUE(FakePlatform::Calls().empty());
  }
}

TEST_F(ModelFileTest, ModelFilesNestUpToEightLevelsAndADeeperFileIsRefusedWhole) {
  struct Case {
    uint32_t levels;
    uint32_t names;  // how often each file lists the next
    bool prepared;
  };
  // A prepared nest of 8 levels registers 9 files: the outermost and one a level. With 200 names
  // in a list, following each name would mean 200^8 visits, so a file named again must not be
  // walked or registered again.
  for (const Case& c : {Case{8, 1, true}, Case{9, 1, false}, Case{8, 200, true}, Case{40, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.levels << " levels, " << c.names << " names");
    PoolReset();
    const std::vector<uint8_t> bytes = qvr1::testing::NestedModelFiles(c.levels, c.names).bytes();
    const uint32_t f = Place(bytes);
    EXPECT_EQ(RunOnce(f), c.prepared ? 1u : 0u);
    EXPECT_EQ(platform_->List(&RegistryLists::a).size(), c.prepared ? c.levels + 1 : 0u);
    if (!c.prepared) {
      EXPECT_EQ(Bytes(f, static_cast<uint32_t>(bytes.size())), bytes);
    }
    // The lists are emptied before the next PoolReset, which would leave them holding addresses of
    // blocks that no longer exist.
    SystemWorkListReleaseAll(platform_->work());
  }
}

// The loader's one handle over `data`, as a load leaves it: `counted` bytes, in `state`.
class OneHandle {
 public:
  OneHandle(uint32_t data, uint32_t counted, int32_t state) {
    LoadedData& loaded = *rex::GuestPtr<LoadedData>(record_.address());
    loaded = LoadedData{};
    loaded.count = 1;
    loaded.data = data;
    loaded.total_bytes = static_cast<int32_t>(counted);
    loaded.state = state;
    gLoader->handles.count = 1;
    gLoader->handles.records = record_.address();
  }
  // The loader must not keep pointing at record_, which goes away with this object. Copying is
  // ruled out because the first copy to go would clear the handle for the other.
  ~OneHandle() { gLoader->handles = LoaderPool{}; }
  OneHandle(const OneHandle&) = delete;
  OneHandle& operator=(const OneHandle&) = delete;

 private:
  qvr1::testing::GuestRegion record_{sizeof(LoadedData)};
};

TEST_F(RelocatorsTest, AFileIsRelocatedOnlyInsideTheLoadedFileThatHoldsIt) {
  struct Case {
    const char* what;
    uint32_t at;       // the file's offset in its block
    uint32_t counted;  // the bytes a handle over the block counts; 0: no handle
    int32_t state;
    bool relocated;
  };
  // The tables end at 0xB8, so 0xB8 counted bytes are just enough and 0xB4 are one word short,
  // though the pool block has 256. A handle's byte count thus goes before the block's size;
  // without a handle the block sets the limit, here 512 bytes around a file at 256.
  const Case cases[] = {
      {"a handle's file holding its tables", 0, 0xB8, kLoadDone, true},
      {"a handle's file that ends inside its tables, in a larger block", 0, 0xB4, kLoadDone, false},
      {"the block a load still fills", 0, 256, kLoadBusy, false},
      {"a chunk inside a file its owner holds", 256, 0, kLoadDone, true},
  };
  for (const Case& c : cases) {
    PoolReset();
    const uint32_t f = EntryTableFile(9, 25, c.at);
    std::optional<OneHandle> handle;
    if (c.counted != 0) handle.emplace(f - c.at, c.counted, c.state);
    const auto before = Bytes(f, 256);
    RelocEntryRecords(f);
    EXPECT_EQ(Bytes(f, 256) != before, c.relocated) << c.what;
  }
}

TEST_F(RelocatorsTest, FilesOutsideThePoolAreRefused) {
  qvr1::testing::GuestRegion elsewhere(0x1000);
  Words(elsewhere.address() + 16, {1, 0x40});
  const auto before = Bytes(elsewhere.address(), 256);
  RelocEntryOffsets(elsewhere.address());
  EXPECT_EQ(Bytes(elsewhere.address(), 256), before);
}

class ResourcePackTest : public RelocatorsTest {
 protected:
  // Three slots, the middle one empty; entries at 0x80 and 0xA0.
  static uint32_t Package(uint32_t second_size) {
    const uint32_t f = NewFile(256, "RPK");
    Words(f + 16, {3, 0x40});
    Words(f + 0x40, {0x80, 0, 0xA0});
    // An entry has its data offset at +20 and the size at +24: 16 bytes at 0xC0, then second_size
    // bytes at 0xD0. In a 256-byte file that leaves room for 0x30 bytes at most.
    Words(f + 0x80 + 20, {0xC0, 16});
    Words(f + 0xA0 + 20, {0xD0, second_size});
    return f;
  }
};

TEST_F(ResourcePackTest, CreatesOneResourcePerEntryAndReleasesThemWithThePackage) {
  const uint32_t f = Package(8);
  RelocResourcePack(f);
  const uint32_t first = Word(f + 0x80 + 20);
  const uint32_t second = Word(f + 0xA0 + 20);
  EXPECT_EQ(platform_->HolderObjects(1), (std::vector<uint32_t>{first, second}));
  EXPECT_EQ(platform_->List(&RegistryLists::b), std::vector<uint32_t>{f});
  const uint32_t r = platform_->renderer();
  EXPECT_EQ(FakePlatform::Calls()[0], (PlatformCall{"CreateResource", {r, f + 0xC0, 0, 16}}));
  EXPECT_EQ(rex::GuestPtr<RenderTexture>(first)->load_state, kTextureLoadQueued);

  FakePlatform::Calls().clear();
  SystemWorkListRelease(platform_->work(), f + 4);  // held by no list
  EXPECT_TRUE(FakePlatform::Calls().empty());
  SystemWorkListRelease(platform_->work(), f);
  EXPECT_TRUE(platform_->HolderObjects(1).empty());
  EXPECT_TRUE(platform_->List(&RegistryLists::b).empty());
  EXPECT_EQ(platform_->HolderObjects(3), (std::vector<uint32_t>{first, second}));
  // The renderer's worker dropped both loads before the holder let the resources go.
  for (uint32_t resource : {first, second}) {
    EXPECT_EQ(rex::GuestPtr<RenderTexture>(resource)->load_state, kTextureLoadAbandoned);
  }
  const auto& pending = rex::GuestPtr<Renderer>(r)->texture_pool.pending;
  EXPECT_EQ(pending.begin, pending.end);
}

TEST_F(ResourcePackTest, ASlotNamingNoEntryIsStoredAsZero) {
  const uint32_t f = Package(8);
  // f + 0xFFFFFFC0 wraps to f - 0x40, in front of the package. The slot is cleared, and the two
  // good entries still get their resources.
  Words(f + 0x44, {0xFFFFFFC0});
  RelocResourcePack(f);
  EXPECT_EQ(Word(f + 0x44), 0u);
  EXPECT_EQ(platform_->HolderObjects(1).size(), 2u);
}

TEST_F(ResourcePackTest, ResourceDataOutsideThePackageIsRefused) {
  // 0xD0 + 0x1000 ends far outside the file. The first entry is in order, yet it keeps its offset
  // 0xC0: the package is checked whole before a resource is made.
  const uint32_t f = Package(0x1000);
  RelocResourcePack(f);
  EXPECT_TRUE(FakePlatform::Calls().empty());
  EXPECT_EQ(Word(f + 0x80 + 20), 0xC0u);
}

TEST_F(ResourcePackTest, ReleaseAllEmptiesContainersAndWhatTheyHold) {
  const uint32_t package = Package(8);
  RelocResourcePack(package);
  const uint32_t container = NewFile(256, "CNT");
  Words(container + 16, {2, 0x40});
  // Two 16-byte entries, the first with offset 0 and thus empty. The package also stands in list
  // b, so its two resources could be let go more than once; the count at the end shows that they
  // are not.
  Words(container + 0x40, {0, 0, 0, 0, package - container, 0, 0, 0});  // '#': offsets from the container
  platform_->AddToList(&RegistryLists::c, container);
  platform_->AddToList(&RegistryLists::c, container);  // registered twice: released twice, once each
  SystemWorkListReleaseAll(platform_->work());
  for (auto list : {&RegistryLists::a, &RegistryLists::b, &RegistryLists::c, &RegistryLists::d}) {
    EXPECT_TRUE(platform_->List(list).empty());
  }
  EXPECT_EQ(platform_->HolderObjects(3).size(), 2u);
}

}  // namespace
