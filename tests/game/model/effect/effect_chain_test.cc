/*
 * Creates post-effects in a group's slots by kind, enables some of them, runs the group and
 * compares the passes that were recorded with the expected chain. An effect draws only once it has
 * been both created and enabled. The first one reads the screen, later ones read what the one
 * before wrote, alternating between two group targets, and a final copy brings the result back to
 * the screen. The remaining tests follow the render targets as effects are made, replaced and
 * disabled, and check that start-up builds the shaders the effects need. Recorded passes and made
 * targets are emptied when taken, so a test takes them once beforehand to ignore what its
 * preparation produced.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/model/effect/constants.h"
#include "game/model/effect/glow_kind2.h"
#include "game/model/effect/prim_create.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/resources/shared_registry.h"
#include "game/render/effect/effect_device.h"
#include "game/render/effect/prim_group.h"
#include "game/render/effect/prim_group_run.h"
#include "game/render/work/render_resources.h"
#include "game/render/work/system_work.h"
#include "rex/memory/guest_access.h"
#include "tests/game/model/effect/effect_fixture.h"

namespace {

using qvr1::testing::EffectTest;

// One quad of the chain: its shader, and the images it read (stage 0) and wrote, by name.
struct Step {
  int32_t shader;
  std::string read;
  std::string written;
  // Lets whole vectors of steps be compared in one expectation; the stream operator below makes a
  // mismatch readable.
  bool operator==(const Step&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Step& s) {
  return out << "{" << s.shader << ", " << s.read << " -> " << s.written << "}";
}

class EffectChainTest : public EffectTest {
 protected:
  PrimGroup& Group() { return *rex::GuestPtr<PrimGroup>(group()); }
  std::string Name(uint32_t object) {
    // Built afresh at each call from the group's present targets, so passes have to be named while
    // the group still holds the targets they used.
    const std::map<uint32_t, std::string> names = {
        {ObjectOf(screen()), "screen"}, {Group().target_a.object, "A"}, {Group().target_b.object, "B"}};
    const auto found = names.find(object);
    // An effect's own targets, such as those of a blur, come out as "other".
    return found == names.end() ? "other" : found->second;
  }
  // Takes the recorded passes, so a second call without another run gives an empty list.
  std::vector<Step> Steps() {
    std::vector<Step> steps;
    for (const auto& pass : TakePasses()) steps.push_back({pass.shader, Name(pass.textures[0]), Name(pass.target)});
    return steps;
  }
};

struct ChainCase {
  const char* name;
  std::vector<uint32_t> created;  // in order of creation
  std::vector<uint32_t> enabled;
  std::vector<Step> expected;
};

// Kinds 0, 1 and 4 draw with shaders 56, 57 and 55, and 54 is the copy. The first effect writes A,
// the second B, the third A again, so the copy reads A after an odd number of effects and B after
// an even one. With nothing enabled there is no copy either.
const ChainCase kChainCases[] = {
    {"nothing enabled draws nothing", {1, 4}, {}, {}},
    {"one effect reads the screen, writes A, and A is copied back",
     {4},
     {4},
     {{55, "screen", "A"}, {54, "A", "screen"}}},
    {"two effects ping-pong through A and B",
     {1, 4},
     {1, 4},
     {{57, "screen", "A"}, {55, "A", "B"}, {54, "B", "screen"}}},
    {"kinds run in ascending order whatever the order of creation",
     {4, 1, 0},
     {4, 0, 1},
     {{56, "screen", "A"}, {57, "A", "B"}, {55, "B", "A"}, {54, "A", "screen"}}},
    {"a disabled effect is skipped", {0, 1, 4}, {0, 4}, {{56, "screen", "A"}, {55, "A", "B"}, {54, "B", "screen"}}},
};

TEST_F(EffectChainTest, EnabledEffectsRunInKindOrderAndTheLastImageIsCopiedBack) {
  for (const ChainCase& c : kChainCases) {
    SCOPED_TRACE(c.name);
    for (uint32_t kind : c.created) PrimCreate(group(), kind);
    for (uint32_t kind : c.enabled) PrimSetParam(group(), kind, 1);
    // Throws away whatever creating and enabling recorded, so that Steps sees the run alone.
    TakePasses();
    PrimGroupRun(group());
    EXPECT_EQ(Steps(), c.expected);
    // Frees the slots for the next case; an effect left behind would still be enabled and would
    // join its chain.
    PrimDestroyAll(group());
  }
}

TEST_F(EffectChainTest, TheCopyPassWritesTheScreenWithTheDevicesDepthTarget) {
  PrimCreate(group(), 4);
  PrimSetParam(group(), 4, 1);
  PrimGroupRun(group());
  const auto passes = TakePasses();
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[1].target, ObjectOf(screen()));
  EXPECT_EQ(passes[1].depth, ObjectOf(scene_depth()));
  EXPECT_FALSE(passes[1].blend);
  ASSERT_EQ(passes[1].vertices.size(), 4u) << "one full-screen quad";
  // Each corner is x, y, z, u, v. v is 1 at y = -1 and 0 at y = 1, which keeps the copied image
  // upright.
  const std::vector<std::array<float, 5>> corners = {
      {-1, -1, 0, 0, 1}, {1, -1, 0, 1, 1}, {-1, 1, 0, 0, 0}, {1, 1, 0, 1, 0}};
  EXPECT_EQ(passes[1].vertices, corners) << "the corners span clip space, texture row 0 at the top";
}

// Valid kinds are 0 to 4. Creating 5 and destroying 7 fall outside that range, while 3 and 2 are
// valid kinds whose slots are empty.
TEST_F(EffectChainTest, SlotOperationsOutsideTheFiveKindsOrOnEmptySlotsChangeNothing) {
  PrimCreate(group(), 5);
  PrimSetParam(group(), 3, 1);
  PrimDestroy(group(), 2);
  PrimDestroy(group(), 7);
  for (uint32_t slot : Group().slots) EXPECT_EQ(slot, 0u);
  EXPECT_TRUE(TakeMade().empty());
  EXPECT_TRUE(Disposed().empty());
}

TEST_F(EffectChainTest, CreatingIntoATakenSlotReleasesTheEffectThereFirst) {
  PrimCreate(group(), 2);
  const auto first_targets = TakeMade();
  ASSERT_EQ(first_targets.size(), 5u) << "pre-pass, mid and three level targets";
  PrimCreate(group(), 2);
  // The old targets go two ways: the pre-pass target is put in the registry of retired resources,
  // and the other four are disposed of directly, which is why the loop starts at 1.
  EXPECT_EQ(Registry(kRegistryRetiredResources), std::vector<uint32_t>{first_targets[0].object})
      << "the first effect's pre-pass target is retired";
  for (size_t i = 1; i < first_targets.size(); ++i) {
    EXPECT_NE(std::find(Disposed().begin(), Disposed().end(), first_targets[i].object), Disposed().end())
        << "target " << i << " of the first effect is let go";
  }
  EXPECT_EQ(TakeMade().size(), 5u) << "the new effect has targets of its own";
}

TEST_F(EffectChainTest, ADisabledEffectKeepsItsTargetsAndDrawsAgainWhenEnabled) {
  PrimCreate(group(), 2);
  // Drops the targets of the creation from the record, so that the empty list at the end proves
  // that enabling again made no new ones.
  TakeMade();
  PrimSetParam(group(), 2, 0);
  PrimGroupRun(group());
  EXPECT_TRUE(TakePasses().empty());
  PrimSetParam(group(), 2, 1);
  PrimGroupRun(group());
  EXPECT_EQ(TakePasses().size(), 1u + 6u + 1u + 1u) << "pre-pass, six blur passes, composite, copy";
  EXPECT_TRUE(TakeMade().empty());
  EXPECT_TRUE(Disposed().empty());
}

TEST_F(EffectChainTest, EveryProgrammeTheEffectsBindIsMadeByTheStartUpResources) {
  // The tables are wiped first, so an entry that is non-zero afterwards must come from
  // RenderResourcesBuild and not from the fixture's own set-up.
  RenderResTableClear(res_table());
  std::fill(std::begin(render().res_table.vertex_code), std::end(render().res_table.vertex_code), 0u);
  const uint32_t work = MemAlloc(sizeof(SystemWork));
  // The block is cleared before it is used as a SystemWork, so its pointers and shared references
  // start out null.
  std::fill_n(rex::GuestPtr(work), sizeof(SystemWork), uint8_t{0});
  SystemWork& w = SystemWorkAt(work);
  PrimGroupInit(rex::GuestAddressOf(&w.prim_group));
  RenderResourcesBuild(work, renderer());

  const RenderResTable& table = render().res_table;
  EXPECT_NE(table.vertex_code[kEffectVertexProgramme], 0u);
  EXPECT_NE(table.decls[kEffectDeclaration].decl, 0u);
  std::vector<int32_t> shaders = {kEffectShaderCopy,   kEffectShaderFilter,  kEffectShaderOverlay,
                                  kEffectShaderDepth,  kEffectShaderPrepass, kEffectShaderComposite,
                                  kEffectShaderTapBlur};
  // The glow levels name their shaders in a table of their own, so a level added there is checked
  // here without a change to this list.
  for (const auto& level : qvr1::effect::kGlowLevels) shaders.push_back(level.shader);
  for (int32_t shader : shaders) EXPECT_NE(table.pixel_shaders[shader].object, 0u) << "pixel shader " << shader;

  // This SystemWork is a plain heap block with no destructor to run, so what the group and the
  // target references hold is given back by hand.
  PrimOwnerRelease(rex::GuestAddressOf(&w.prim_group));
  PrimGroupDestroy(rex::GuestAddressOf(&w.prim_group));
  for (const SharedRef* ref : {&w.target_display, &w.target_display_k3f7, &w.target_640x360, &w.region.target,
                               &w.target_640x480, &w.target_320x720}) {
    StdSharedRelease(ref->control);
  }
}

}  // namespace
