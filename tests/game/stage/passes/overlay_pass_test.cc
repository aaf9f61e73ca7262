// The overlay pass families over the model code's synthetic files: the scan
// of a switch tree for a family's batch names (draw order, hidden nodes, nodes
// without batches, the cap of eight), the batch filter, what the pass draw
// sets while the main pass draws and puts back after it, the spawn hooks'
// extra tasks, scenery records looked through, the kind-0 effect with its
// layer targets and the generated noise texture, made on the system's renderer
// over the graphics stand-in, the texture registered once, the release hook,
// and the ambient sound's waits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/core/resources/shared_ref.h"
#include "game/model/draw/mesh_draw.h"
#include "game/model/effect/noise_texture.h"
#include "game/model/effect/overlay_kind0.h"
#include "game/model/hier/walk_steps.h"
#include "game/model/instance/model_instance.h"
#include "game/platform/renderer/render_texture.h"
#include "game/platform/renderer/texture_desc.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/object_tables.h"
#include "game/platform/system/system_object.h"
#include "game/render/effect/prim_group.h"
#include "game/render/state/draw_setup.h"
#include "game/render/work/system_work.h"
#include "game/services/effects/effect_tasks.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/passes/billboard_cycle.h"
#include "game/stage/passes/overlay_pass.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"
#include "sdk/gpu/gpu_texture.h"
#include "sdk/sys/memory.h"
#include "tests/game/model/support/model_fixture.h"
#include "tests/game/platform/renderer_rig.h"
#include "tests/support/host/log_capture.h"
#include "tests/support/sound/sound_driver_rig.h"

namespace {

// What the pass draw had set when the main pass drew a record.
struct OvlSeenState {
  int32_t draws = 0;
  uint32_t filter = 0;
  uint8_t override_program = 0;
  float colours[3] = {};  // +1072, +1076, +1080
  uint32_t texture = 0;
};
// The probe is entered through a guest address with only a task argument, so it cannot capture
// anything from a test. This function-local static is how its readings get back. It outlives a
// single test, which is why SetUp assigns a fresh value.
OvlSeenState& OvlSeen() {
  static OvlSeenState seen;
  return seen;
}

}  // namespace

// Stands in as a task's draw callback and copies the state in force at that moment. The readings
// have to be taken here, because the pass puts everything back before it returns and a test
// looking afterwards would see only the restored values. Counting the calls also shows which tasks
// were drawn at all.
void OvlTestDrawProbe(uint32_t /*task*/) {
  OvlSeenState& seen = OvlSeen();
  const SystemWork& work = SystemWorkAt(*gSystemWork);
  ++seen.draws;
  seen.filter = gDrawHookTable->hooks[kDrawHookBatchFilter];
  seen.override_program = work.switches.override_program;
  // The order of the three follows the switches' layout, not the constants' numbers: colour 3
  // comes first, then colours 1 and 2. The expectations on the array use the same order.
  seen.colours[0] = work.switches.override_colour3;
  seen.colours[1] = work.switches.override_colour1;
  seen.colours[2] = work.switches.override_colour2;
  seen.texture = work.shared_stage_effect.object;
}
// Registration gives the probe the guest address that GuestAddressOfFunction returns, which a task
// record needs in order to hold it as its draw callback.
REX_FUNC(OvlTestDrawProbe);

namespace qvr1::testing {
namespace {

namespace st = qvr1::stage;

constexpr int32_t kEffectSoundSlot = 1;  // the driver slot of the stage's and effects' sounds

// The three override colours differ from each other, as do the two layer values, so a constant
// loaded into the wrong field fails a comparison. Each value is exactly representable in binary,
// which lets the tests compare floats with EXPECT_EQ.
constexpr float kColour3 = 3.0f;
constexpr float kColourA = 1.5f;
constexpr float kColour1 = 0.25f;
constexpr float kColour2 = 0.75f;
constexpr float kLayerA = 2.0f;
constexpr float kLayer = 4.0f;
constexpr float kSoundSpread = 1.0f / 4096.0f;
constexpr float kSoundBase = 2.0f;

// Number of switch nodes written by Model(). A full scan moves its cursor over one selection entry
// of 8 bytes for each, 40 bytes in total.
constexpr int32_t kSwitches = 5;
constexpr uint32_t kDisplayWidth = 640;
constexpr uint32_t kDisplayHeight = 360;

class OverlayPassTest : public ModelTest {
 protected:
  // Builds the guest state from the bottom up: the heap first, since the registry is allocated
  // from it, then the constants the passes read, the cleared pass blocks, and last the renderer
  // and the sound driver. The primitive group is given the same renderer as the system, so
  // whatever either of them makes is counted by the one rig that TearDown asks.
  void SetUp() override {
    ModelTest::SetUp();
    heap_memory_ = sdk::sys::SysVirtualAlloc(0, kHeapBytes, 0, 0);
    MemHeapConstruct(gGlobalHeap.address());
    MemGlobalHeapCreate(heap_memory_, kHeapBytes, 0);
    EffectTaskInit();
    // Writes each text at the guest address the family's table lists for it, in a field of 12
    // bytes. A text must leave room there for its terminator; the longest used here has six
    // characters.
    const auto names = [](const uint32_t* addresses, const std::vector<std::string>& texts) {
      for (size_t k = 0; k < texts.size(); ++k) rex::WriteGuestString(addresses[k], texts[k], 12);
    };
    names(st::kOverlayNamesA, {"glass", "lamp_a", "lamp_b", "sign"});
    names(st::kOverlayNamesB, {"b0", "b1", "b2", "b3", "b4", "b5", "b6"});
    names(st::kOverlayNamesC, {"c0", "c1", "c2", "c3", "c4", "c5", "c6"});
    for (const auto& [address, value] : std::vector<std::pair<uint32_t, float>>{
             {st::kOverlayColour3, kColour3},
             {st::kOverlayColourA, kColourA},
             {st::kOverlayColour1, kColour1},
             {st::kOverlayColour2, kColour2},
             {st::kOverlayLayerA, kLayerA},
             {st::kOverlayLayer, kLayer},
             {st::kAmbientSoundSpread, kSoundSpread},
             {st::kAmbientSoundBase, kSoundBase},
             {st::kOverlayNoiseGain, 0.5f},
             {st::kOverlayNoiseScale, 2.0f},
         }) {
      rex::Store<float>(address, value);
    }
    // The blocks and the effect work are guest globals shared by the whole test program. They are
    // cleared here and again in TearDown so that records, a texture address or a variant index
    // from one test cannot reach the next.
    for (OverlayPassBlock* block : {&*gOverlayPassA, &*gOverlayPassB, &*gOverlayPassC}) *block = OverlayPassBlock{};
    *gEffectWork = EffectWork{};
    registry_ = SharedRegistryInit(MemAlloc(sizeof(SharedRegistry)));
    gSystem->resource_holder.object = registry_;
    // The system's renderer, on which the noise texture and the kind-0 effect's layer targets are made; the
    // primitive group's device, as the render resources leave it.
    renderer_.emplace(kDisplayWidth, kDisplayHeight);
    gSystem->renderer.object = renderer_->renderer();
    rex::GuestPtr<PrimGroup>(Holder())->device = renderer_->renderer();
    sound_.emplace(std::initializer_list<int32_t>{kEffectSoundSlot});
    OvlSeen() = OvlSeenState{};
  }
  // The order matters. The primitive group and the registry are taken down first, because they
  // hold the layer targets and the noise textures. Only then can the count of live graphics
  // objects be expected to be 0, and it must be read while the renderer still exists. The heap
  // memory goes after everything that was allocated in it.
  void TearDown() override {
    sound_.reset();
    PrimDestroy(Holder(), 0);
    SharedRegistryDestroy(registry_, 1);
    gSystem->resource_holder.object = 0;
    gSystem->renderer.object = 0;
    EXPECT_EQ(renderer_->LiveObjects(), 0u) << "graphics objects made in the test outlive it";
    renderer_.reset();
    for (OverlayPassBlock* block : {&*gOverlayPassA, &*gOverlayPassB, &*gOverlayPassC}) *block = OverlayPassBlock{};
    *gEffectWork = EffectWork{};
    selection_ = 0;
    file_.reset();
    sdk::sys::SysVirtualFree(heap_memory_, 0, 0);
    ModelTest::TearDown();
  }

  // Guest address of the primitive group embedded in the system work, computed from the member's
  // offset because the guest functions take addresses and not references.
  static uint32_t Holder() { return *gSystemWork + offsetof(SystemWork, prim_group); }
  // Address of the effect in the group's first slot, or 0 when there is none.
  static uint32_t Kind0() { return rex::GuestPtr<PrimGroup>(Holder())->slots[0]; }

  // Five switch nodes of two alternatives, in pre-order: S0 at the root level
  // with S1 below it and S2 below S1, then S3 and S4 beside S0. Their batches:
  // S0 "glass", "stone", "sign"; S1 "lamp_a"; S2 "glassy", "glass"; S3 none on
  // alternative 0, "sign" and "b3" on alternative 1; S4 a mesh without batches.
  uint32_t Model() {
    file_.emplace(0x8000);
    const auto named = [](std::vector<std::string> names) {
      MeshPlan mesh;
      for (std::string& name : names) mesh.batches.push_back(BatchPlan{.name = std::move(name)});
      return NodePlan{.mesh = mesh};
    };
    // The first number of each plan is the index of the parent switch, with -1 for the root level.
    // The list order is also the order of the selection entries, so Select({0, -1, 0, 0, 0}) hides
    // S1 and no other node. "stone" and "glassy" belong to no family; "glassy" begins with a
    // family A name and so catches a comparison by prefix.
    const std::vector<SwitchPlan> switches = {
        {-1, {named({"glass", "stone", "sign"})}}, {0, {named({"lamp_a"})}},
        {1, {named({"glassy", "glass"})}},         {-1, {NodePlan{}, named({"sign", "b3"})}},
        {-1, {NodePlan{.mesh = MeshPlan{}}}},
    };
    model_file_ = WriteModelFile(*file_, {{.name = "root"}}, switches, 2);
    selection_ = SwitchSelectionCreate(model_file_, 0);
    return selection_;
  }
  // Batch k of alternative `alternative` of switch node `node`.
  uint32_t Batch(int32_t node, int32_t alternative, int32_t k) const {
    // The switch nodes lie one after another from switch_root, so a node's number in the plan list
    // is also its array index, whatever its depth in the tree. The alternative must have a mesh:
    // asking for alternative 0 of S3 would follow a null pointer.
    const SwitchNode& s = rex::GuestPtr<ModelFile>(model_file_)->switch_root.get()[node];
    return rex::GuestAddressOf(MeshBatchAt(s.alternatives.get()[alternative].node->mesh->batches.address(), k));
  }
  // Sets the chosen alternative of the first nodes, one per element, and leaves later entries as
  // they were. A value of -1, or one not below the node's number of alternatives, hides the node's
  // own batches.
  void Select(const std::vector<int32_t>& selected) {
    for (size_t s = 0; s < selected.size(); ++s) SwitchSelectionEntries(selection_)[s].selected = selected[s];
  }
  // The count is clamped to the array's bounds before it is used as a length, so a wrong count
  // shows up as a failed comparison and not as a read outside the records.
  static std::vector<uint32_t> Kept(const OverlayPassBlock& block) {
    return {block.records, block.records + std::max<int32_t>(0, std::min<int32_t>(block.count, kOverlayRecordsMax))};
  }
  // The live records whose update is `update`.
  static std::vector<uint32_t> RecordsUpdating(uint32_t update) {
    std::vector<uint32_t> found;
    // A matching update address is not enough, as a record counts as live only while its entry in
    // slots is non-zero. The entry has the record's own index, obtained by subtracting the start
    // of the array.
    for (const EffectTask& task : gEffectTaskList->records) {
      if (task.update == update && gEffectTaskList->slots[&task - gEffectTaskList->records] != 0)
        found.push_back(rex::GuestAddressOf(&task));
    }
    return found;
  }
  std::vector<uint32_t> Registry(uint32_t which) const {
    std::vector<uint32_t> objects;
    // The vector's begin and end are guest addresses, so the walk advances by the size of a
    // SharedRef and loads the first word of each, the object's address. An empty vector has begin
    // equal to end and yields an empty list.
    const auto& v = *rex::GuestPtr<GuestVector>(SharedRegistryVector(registry_, which));
    for (uint32_t at = v.begin; at < v.end; at += sizeof(SharedRef)) objects.push_back(rex::Load<uint32_t>(at));
    return objects;
  }

  static constexpr uint32_t kHeapBytes = 0x100000;
  uint32_t heap_memory_ = 0;
  std::optional<GuestFile> file_;
  uint32_t model_file_ = 0;
  uint32_t selection_ = 0;
  uint32_t registry_ = 0;
  // The sounds the effects started on the driver, in order.
  std::vector<int32_t> Started() const { return sound_->Sounds(kEffectSoundSlot); }
  std::optional<SoundDriverRig> sound_;
  std::optional<RendererRig> renderer_;
};

TEST_F(OverlayPassTest, TheScanKeepsTheFamilysBatchesOfTheShownNodesInDrawOrder) {
  Model();
  struct Case {
    const char* name;
    void (*scan)(uint32_t, uint32_t);
    OverlayPassBlock* block;
    std::vector<int32_t> selected;
    std::vector<std::array<int32_t, 3>> kept;  // switch node, alternative, batch
  };
  // In the first case S0 holds "glass", "stone" and "sign" as batches 0, 1 and 2. Going from last
  // to first keeps 2, passes over 1 and keeps 0, hence the two leading entries. S1 and S2 follow
  // in pre-order, then "sign" on alternative 1 of S3. In the third case S3 has two alternatives,
  // so selection 2 lies past them and hides it.
  const Case cases[] = {
      {"every node shown, a node's batches last first",
       OverlayPartScanA,
       &*gOverlayPassA,
       {0, 0, 0, 1, 0},
       {{0, 0, 2}, {0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 1, 0}}},
      {"a hidden node keeps nothing, the node below it is still looked at",
       OverlayPartScanA,
       &*gOverlayPassA,
       {0, -1, 0, 0, 0},
       {{0, 0, 2}, {0, 0, 0}, {2, 0, 1}}},
      {"a selection past the alternatives hides its node",
       OverlayPartScanA,
       &*gOverlayPassA,
       {-1, 0, -1, 2, 0},
       {{1, 0, 0}}},
      {"another family's names", OverlayPartScanB, &*gOverlayPassB, {0, 0, 0, 1, 0}, {{3, 1, 1}}},
      {"no name of family C", OverlayPartScanC, &*gOverlayPassC, {0, 0, 0, 1, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Select(c.selected);
    *c.block = OverlayPassBlock{};
    ASSERT_NE(qvr1::model::SelectionFileFor(selection_, "the test"), nullptr);
    // The scan receives the address of a cursor and moves it forward as it goes, so the cursor has
    // to live in guest memory and in guest byte order.
    rex::GuestLocal<rex::be<uint32_t>> cursor;
    *cursor = rex::GuestAddressOf(SwitchSelectionEntries(selection_));
    c.scan(rex::GuestPtr<ModelFile>(model_file_)->switch_root.address(), cursor.address());
    std::vector<uint32_t> expected;
    for (const auto& [node, alternative, k] : c.kept) expected.push_back(Batch(node, alternative, k));
    EXPECT_EQ(Kept(*c.block), expected);
    // The cursor must pass the entry of every switch, hidden ones and those without matches
    // included. If a hidden node did not use up its entry, the nodes after it would be judged by
    // their neighbour's selection.
    EXPECT_EQ(uint32_t{*cursor}, rex::GuestAddressOf(SwitchSelectionEntries(selection_)) + kSwitches * 8);
  }
}

TEST_F(OverlayPassTest, TheScanKeepsTheFirstEightMatchesOnly) {
  file_.emplace(0x4000);
  MeshPlan mesh;
  for (int i = 0; i < 10; ++i) mesh.batches.push_back(BatchPlan{.name = "sign"});
  model_file_ = WriteModelFile(*file_, {{.name = "root"}}, {{-1, {NodePlan{.mesh = mesh}}}}, 1);
  selection_ = SwitchSelectionCreate(model_file_, 0);
  ASSERT_NE(qvr1::model::SelectionFileFor(selection_, "the test"), nullptr);
  rex::GuestLocal<rex::be<uint32_t>> cursor;
  *cursor = rex::GuestAddressOf(SwitchSelectionEntries(selection_));
  OverlayPartScanA(rex::GuestPtr<ModelFile>(model_file_)->switch_root.address(), cursor.address());
  std::vector<uint32_t> expected;
  // Ten batches match and are visited from 9 down to 0, so the eight places go to 9 through 2, and
  // batches 1 and 0 find the block full. The count stays at the cap and does not go on to 10.
  for (int32_t k = 9; k >= 2; --k) expected.push_back(Batch(0, 0, k));
  EXPECT_EQ(gOverlayPassA->count, kOverlayRecordsMax);
  EXPECT_EQ(Kept(*gOverlayPassA), expected);
}

TEST_F(OverlayPassTest, TheFilterDrawsOnlyTheKeptBatches) {
  // The filter only compares these numbers with the batch address in the info, so they need not
  // point at real batches.
  gOverlayPassC->records[0] = 0x1000;
  gOverlayPassC->records[1] = 0x2000;
  gOverlayPassC->records[2] = 0x3000;  // past the count
  rex::GuestLocal<MeshBatchInfo> info;
  const auto filter = [&](int32_t count, uint32_t batch) {
    gOverlayPassC->count = count;
    info->batch = batch;
    // The call goes through the registered guest address, the same kind of value that the pass
    // puts in the draw hook table.
    return rex::GuestCall<int32_t>(rex::GuestAddressOfFunction<&OverlayPartFilterC>(), info.address());
  };
  // A result of 0 lets the batch be drawn and 1 skips it. Only records below the count take part,
  // so 0x3000 is skipped although it stands in the array, and a count of 0 or less skips
  // everything.
  EXPECT_EQ(filter(2, 0x2000), 0);
  EXPECT_EQ(filter(2, 0x1000), 0);
  EXPECT_EQ(filter(2, 0x3000), 1);
  EXPECT_EQ(filter(0, 0x1000), 1);
  EXPECT_EQ(filter(-3, 0x1000), 1);
}

TEST_F(OverlayPassTest, ThePassBindsItsTextureAndOverrideOnlyWhileTheMainPassDraws) {
  const uint32_t device_texture = MemAlloc(16);
  rex::Store<uint32_t>(device_texture, GpuObjectTable());
  const uint32_t noise = MemAlloc(sizeof(NoiseTexture));
  NoiseTextureInit(noise);
  PlatformShare(noise + offsetof(NoiseTexture, texture), device_texture);
  const uint32_t control = rex::GuestPtr<NoiseTexture>(noise)->texture.control;
  gOverlayPassB->texture = noise;
  const uint32_t probe = rex::GuestAddressOfFunction<&OvlTestDrawProbe>();
  EffectTaskCreate(0x100, st::kAmbientSoundName, 0, probe, 0);                            // main pass
  EffectRecordSetPasses(EffectTaskCreate(0x100, st::kAmbientSoundName, 0, probe, 0), 1);  // another pass

  rex::GuestCall(rex::GuestAddressOfFunction<&OverlayPassDrawB>());
  const OvlSeenState& seen = OvlSeen();
  // Both tasks have the probe as draw callback, but the second was moved to pass 1. One draw
  // therefore shows that the overlay draw runs the main pass alone.
  EXPECT_EQ(seen.draws, 1);
  EXPECT_EQ(seen.filter, rex::GuestAddressOfFunction<&OverlayPartFilterB>());
  EXPECT_EQ(seen.override_program, 1);
  EXPECT_EQ(seen.colours[0], kColour3);
  EXPECT_EQ(seen.colours[1], kColour1);
  EXPECT_EQ(seen.colours[2], kColour2);
  // What gets bound is the texture held inside the noise texture object, not the address stored in
  // the pass block.
  EXPECT_EQ(seen.texture, device_texture);

  const SystemWork& work = SystemWorkAt(*gSystemWork);
  EXPECT_EQ(gDrawHookTable->hooks[kDrawHookBatchFilter], 0u);
  EXPECT_EQ(work.switches.override_program, 0);
  EXPECT_EQ(work.shared_stage_effect.object, 0u);
  // The one remaining use is the noise texture's own. Binding may take a use for the length of the
  // draw, but it must be given back, or deleting the noise texture would leave the device texture
  // alive.
  EXPECT_EQ(SharedUseCount(control), 1u) << "neither the pass nor the system work keeps a use";
  NoiseTextureDelete(noise, 1);
}

TEST_F(OverlayPassTest, EachSpawnHookSetsUpItsExtraTaskItsPassAndOneTexture) {
  struct Case {
    const char* name;
    void (*hook)();
    OverlayPassBlock* block;
    uint32_t variant;
    int32_t no_manager_tasks;
    size_t ambient_tasks;
    size_t billboard_tasks;
    uint32_t pass_draw;  // 0: no kind-0 effect
    float layer;
    size_t kept;
  };
  // With the selection below, family A matches "sign" and "glass" on S0 and "sign" on S3, which
  // makes 3; family B matches only "b3", and family C nothing. Variant 0 of A still scans and
  // still gets its texture, but has neither the sound task nor the kind-0 effect.
  const Case cases[] = {
      {"A, variant 1", StageSpawnHookOverlayA, &*gOverlayPassA, 1, 0, 1, 0,
       rex::GuestAddressOfFunction<&OverlayPassDrawA>(), kLayerA, 3},
      {"A, variant 0", StageSpawnHookOverlayA, &*gOverlayPassA, 0, 0, 0, 0, 0, 0.0f, 3},
      {"B with the manager tasks", StageSpawnHookOverlayB, &*gOverlayPassB, 1, 0, 0, 1,
       rex::GuestAddressOfFunction<&OverlayPassDrawB>(), kLayer, 1},
      {"B without them", StageSpawnHookOverlayB, &*gOverlayPassB, 1, 1, 0, 0,
       rex::GuestAddressOfFunction<&OverlayPassDrawB>(), kLayer, 1},
      {"C", StageSpawnHookOverlayC, &*gOverlayPassC, 1, 0, 0, 0, rex::GuestAddressOfFunction<&OverlayPassDrawC>(),
       kLayer, 0},
  };
  const uint32_t selection = Model();
  Select({0, -1, -1, 1, 0});  // S0's "glass" and "sign", S3's "sign" and "b3"
  rex::GuestLocal<StageModelSlot> slot;
  *slot = StageModelSlot{};
  slot->states = selection;
  const uint32_t probe = rex::GuestAddressOfFunction<&OvlTestDrawProbe>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empties the task list so that the counts below cover this case alone. The pass blocks and
    // the registry are left as they are, so the second B case meets the texture made by the first.
    EffectTaskInit();
    // Scenery of the slot drawing in pass 1 is looked through; in the main pass, or without a slot, it is not.
    EffectRecordSetPasses(EffectTaskCreate(0x200, st::kAmbientSoundName, slot.address(), probe, 0), 1);
    // This task shares the slot of the one above but stays in the main pass. Were it scanned too,
    // family A would count 6 records in place of 3.
    EffectTaskCreate(0x200, st::kAmbientSoundName, slot.address(), probe, 0);
    EffectRecordSetPasses(EffectTaskCreate(0x200, st::kAmbientSoundName, 0, probe, 0), 2);
    gEffectWork->current_index = c.variant;
    gEffectWork->no_manager_tasks = c.no_manager_tasks;
    c.block->count = 5;  // left by an earlier spawn
    // Running the hook twice separates what adds up from what is replaced: each call creates its
    // own extra tasks, hence the factor of 2 below, while the records, the kind-0 effect and the
    // texture must come out as after a single call.
    for (int spawn = 0; spawn < 2; ++spawn) c.hook();

    const std::vector<uint32_t> ambient = RecordsUpdating(rex::GuestAddressOfFunction<&StageAmbientSoundUpdate>());
    EXPECT_EQ(ambient.size(), 2 * c.ambient_tasks);
    for (const uint32_t task : ambient) {
      EXPECT_EQ(EffectRecordAt(task).flags & kStageMarkListA, kStageMarkListA);
      EXPECT_EQ(EffectRecordAt(task).draw, 0u);
    }
    EXPECT_EQ(RecordsUpdating(rex::GuestAddressOfFunction<&BillboardCycleRise>()).size(), 2 * c.billboard_tasks);
    EXPECT_EQ(static_cast<size_t>(c.block->count), c.kept) << "the records are found again, not added";
    if (c.pass_draw != 0) {
      ASSERT_NE(Kind0(), 0u);
      const PrimObjectKind0& kind0 = *rex::GuestPtr<PrimObjectKind0>(Kind0());
      // The callbacks are guest addresses of 4 bytes, so a span of 4 is exactly one entry. A
      // second spawn that added to the effect instead of rebuilding it would give 8.
      ASSERT_EQ(kind0.callbacks.end - kind0.callbacks.begin, 4u) << "one pass draw on the rebuilt effect";
      EXPECT_EQ(rex::Load<uint32_t>(kind0.callbacks.begin), c.pass_draw);
      EXPECT_EQ(kind0.layer_param_a, c.layer);
      EXPECT_EQ(kind0.base.enabled, 1) << "the rebuilt effect is enabled";
      ASSERT_NE(kind0.layer_depth.object, 0u);
      ASSERT_NE(kind0.layer_colour.object, 0u);
      const auto& layer = *rex::GuestPtr<TextureDescription>(TextureGetDesc(kind0.layer_colour.object));
      // Half the display in each direction: 640 by 360 gives layer targets of 320 by 180.
      EXPECT_EQ(layer.width, kDisplayWidth / 2) << "the layer targets are made on the system's renderer";
      EXPECT_EQ(layer.height, kDisplayHeight / 2);
    } else {
      // The case before this one left a kind-0 effect in the slot, so an empty slot here also
      // shows that an earlier effect does not stay behind.
      EXPECT_EQ(Kind0(), 0u);
    }
    ASSERT_NE(c.block->texture, 0u);
    const auto& noise = *rex::GuestPtr<TextureDescription>(NoiseTextureDesc(c.block->texture));
    EXPECT_EQ(noise.width, 256);
    EXPECT_EQ(noise.height, 256);
    // Generated: the noise is 0, a mid grey, at the lattice point (0, 0).
    const auto& texture = *rex::GuestPtr<sdk::gpu::GpuTexture>(
        rex::GuestPtr<RenderTexture>(rex::GuestPtr<NoiseTexture>(c.block->texture)->texture.object)->texture);
    EXPECT_EQ(rex::Load<uint32_t>(texture.header.data), 0xFF7F7F7Fu);
    const std::vector<uint32_t> live = Registry(kRegistryLiveResources);
    EXPECT_EQ(std::count(live.begin(), live.end(), uint32_t{c.block->texture}), 1) << "made once, kept by the list";
  }
}

TEST_F(OverlayPassTest, TheReleaseHookEndsThePassAndHandsTheTextureBack) {
  gEffectWork->current_index = 1;
  StageSpawnHookOverlayC();
  const uint32_t texture = gOverlayPassC->texture;
  ASSERT_NE(Kind0(), 0u);
  StageReleaseHookOverlayC();
  EXPECT_EQ(Kind0(), 0u);
  EXPECT_EQ(gOverlayPassC->texture, 0u);
  // Release moves the texture from the live list to the retired list and does not destroy it on
  // the spot. The second call finds the block's texture already 0 and must not retire the same
  // address twice.
  EXPECT_EQ(Registry(kRegistryLiveResources), std::vector<uint32_t>{});
  EXPECT_EQ(Registry(kRegistryRetiredResources), std::vector<uint32_t>{texture});
  StageReleaseHookOverlayC();  // nothing more to give back
  EXPECT_EQ(Registry(kRegistryRetiredResources), std::vector<uint32_t>{texture});
}

TEST_F(OverlayPassTest, WithoutMemoryForTheTextureThePassIsSetUpWithoutOne) {
  std::vector<uint32_t> taken;
  // Takes blocks of 64 KiB until none is left, then halves the size and repeats down to 16 bytes.
  // The smaller sizes use up the gaps that the larger ones could not fit, so no room for the 40
  // byte texture object remains.
  for (uint32_t size = 0x10000; size >= 16; size /= 2) {
    while (const uint32_t block = MemAlloc(size)) taken.push_back(block);
  }
  {
    LogCapture log;
    StageSpawnHookOverlayC();
    EXPECT_TRUE(log.ContainsPrefix("the overlay pass's noise texture (40 bytes) could not be allocated"));
  }
  EXPECT_EQ(gOverlayPassC->texture, 0u);
  EXPECT_EQ(Registry(kRegistryLiveResources), std::vector<uint32_t>{});
  // With the blocks returned, a new spawn succeeds because the block's texture is still 0, which
  // the hook takes as not made yet.
  for (const uint32_t block : taken) MemHeapFree(block);
  StageSpawnHookOverlayC();
  EXPECT_NE(gOverlayPassC->texture, 0u) << "the next spawn makes it";
}

TEST_F(OverlayPassTest, TheAmbientSoundPlaysAtOnceThenAfterEachRandomWait) {
  gEffectWork->current_index = 1;
  StageSpawnHookOverlayA();
  const std::vector<uint32_t> tasks = RecordsUpdating(rex::GuestAddressOfFunction<&StageAmbientSoundUpdate>());
  ASSERT_EQ(tasks.size(), 1u);
  const auto update = [&] { StageAmbientSoundUpdate(tasks[0]); };
  // Draws the two numbers the task is going to use, then seeds again so that the task gets the
  // same ones. The updates with a step of 0 or -1 come after the second seeding, so they must not
  // draw a number, or the threshold below would be built from the wrong one.
  sdk::crt::srand(7);
  const int32_t first = sdk::crt::rand();
  const int32_t second = sdk::crt::rand();
  sdk::crt::srand(7);
  gEffectWork->time_step = 0.0f;
  update();
  gEffectWork->time_step = -1.0f;
  update();
  EXPECT_TRUE(Started().empty()) << "no time goes by";
  gEffectWork->time_step = 1.0f;
  update();
  EXPECT_EQ(Started(), std::vector<int32_t>{43}) << "timer and threshold start at 0";
  // A random number of 8192, for example, gives 8192 / 4096 + 2 = 4, a wait of four steps of 1.0.
  // The division by a power of two does not round, which helps the exact comparison hold.
  const float wait = static_cast<float>(first) * kSoundSpread + kSoundBase;
  EXPECT_EQ(rex::GuestPtr<OverlayAmbientSoundWork>(EffectWorkArea(tasks[0]))->threshold, wait);
  int32_t frames = 0;
  // The bound of 100 ends the loop if the second sound never comes, and the frame count then fails
  // the test instead of hanging it.
  while (Started().size() == 1 && frames < 100) {
    sound_->Tick();  // past the driver's repeat filter: the next sound is a voice of its own
    update();
    ++frames;
  }
  // Time advances by 1.0 per update, so the sound comes on the first whole step that reaches the
  // wait: a wait of 4.5 takes 5 updates and a wait of 4 takes 4. This holds only if the timer
  // starts again from 0 at the previous sound.
  EXPECT_EQ(frames, static_cast<int32_t>(std::ceil(wait)));
  EXPECT_EQ(rex::GuestPtr<OverlayAmbientSoundWork>(EffectWorkArea(tasks[0]))->threshold,
            static_cast<float>(second) * kSoundSpread + kSoundBase);
}

}  // namespace
}  // namespace qvr1::testing
