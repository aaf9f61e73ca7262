/*
 * Implements three overlay families with one set of functions, each taking the family's index and
 * looking up its settings. Spawning fills the stage's effect list, records the addresses of
 * matching batches in the family's block, and registers a pass draw with a newly created effect.
 * When that effect draws, the pass installs a filter that compares each batch with the recorded
 * addresses and draws the effect list again. The block links these steps, so the scan must follow
 * the spawns and finish before the pass can show anything; release removes the effect and clears
 * the block's texture.
 */
#include "game/stage/passes/overlay_pass.h"

#include <cstddef>
#include <iterator>

#include "game/core/math/guest_float.h"
#include "game/core/math/matrix_stack.h"
#include "game/core/memory/mem_heap.h"
#include "game/core/resources/shared_ref.h"
#include "game/model/data/model_file.h"
#include "game/model/draw/mesh_draw.h"
#include "game/model/draw/part_queue.h"
#include "game/model/effect/noise_texture.h"
#include "game/model/effect/overlay_kind0.h"
#include "game/model/effect/prim_create.h"
#include "game/model/hier/walk_steps.h"
#include "game/platform/resources/shared_registry.h"
#include "game/platform/system/object_tables.h"
#include "game/platform/system/system_object.h"
#include "game/render/effect/prim_group.h"
#include "game/render/state/draw_setup.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/services/effects/effect_tasks.h"
#include "game/sound/sound_commands.h"
#include "game/stage/objects/effect_record.h"
#include "game/stage/objects/stage_objects.h"
#include "game/stage/passes/billboard_cycle.h"
#include "game/stage/records/constants.h"
#include "game/stage/records/stage_records.h"
#include "rex/cpu/guest_call.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/runtime.h"

REX_GLOBAL_AT(OverlayPassBlock, gOverlayPassA, 0x8233B800);
REX_GLOBAL_AT(OverlayPassBlock, gOverlayPassB, 0x8233B828);
REX_GLOBAL_AT(OverlayPassBlock, gOverlayPassC, 0x8233B850);

namespace {

namespace st = qvr1::stage;

enum class OverlayExtra { kAmbientSound, kBillboardCycle, kNone };

// What sets one family apart. The colour and layer members locate constants in the image rather
// than holding their values; ImageFloat reads them when the pass draws or the effect is created.
struct OverlayFamily {
  OverlayPassBlock* block;
  const uint32_t* names;
  uint32_t name_count;
  bool spawns_list_c;
  OverlayExtra extra;
  uint32_t colour3;  // system work +1072
  uint32_t colour1;  // +1076
  uint32_t colour2;  // +1080
  uint32_t layer;    // the kind-0 effect's first layer factor
};

enum OverlayFamilyIndex : uint32_t { kOverlayA, kOverlayB, kOverlayC };

// Built anew on each call, while the block it points to is the lasting state. Family A uses one
// constant for both colour1 and colour2 and has its own layer factor; B is the one that leaves out
// list C.
OverlayFamily OverlayFamilyOf(OverlayFamilyIndex index) {
  if (index == kOverlayA) {
    return {&*gOverlayPassA,
            st::kOverlayNamesA,
            std::size(st::kOverlayNamesA),
            true,
            OverlayExtra::kAmbientSound,
            st::kOverlayColour3,
            st::kOverlayColourA,
            st::kOverlayColourA,
            st::kOverlayLayerA};
  }
  if (index == kOverlayB) {
    return {&*gOverlayPassB,
            st::kOverlayNamesB,
            std::size(st::kOverlayNamesB),
            false,
            OverlayExtra::kBillboardCycle,
            st::kOverlayColour3,
            st::kOverlayColour1,
            st::kOverlayColour2,
            st::kOverlayLayer};
  }
  return {&*gOverlayPassC,     st::kOverlayNamesC,  std::size(st::kOverlayNamesC), true,
          OverlayExtra::kNone, st::kOverlayColour3, st::kOverlayColour1,           st::kOverlayColour2,
          st::kOverlayLayer};
}

constexpr uint32_t kOverlayPrimKind = 0;
constexpr uint32_t kOverlayTextureSize = 256;
constexpr int32_t kOverlayNoiseOctaves = 5;
constexpr uint32_t kAmbientSoundPriority = 0x80000000u;
constexpr int32_t kAmbientSoundSlot = 1;
constexpr int32_t kAmbientSound = 43;

// The batch's name equals the image string byte for byte, its terminator
// included; a name that fills its field without one matches nothing.
bool OverlayNameIs(const ModelSubset& batch, uint32_t text) {
  // The bound is the size of the name field, so a batch name without a terminator is not read past
  // its end. The terminator is compared before the match is reported, so \"ab\" does not match
  // \"abc\".
  for (uint32_t i = 0; i < sizeof(batch.name); ++i) {
    const auto c = static_cast<uint8_t>(batch.name[i]);
    if (c != rex::Load<uint8_t>(text + i)) return false;
    if (c == 0) return true;
  }
  return false;
}

bool OverlayNamed(const OverlayFamily& family, const ModelSubset& batch) {
  for (uint32_t k = 0; k < family.name_count; ++k) {
    if (OverlayNameIs(batch, family.names[k])) return true;
  }
  return false;
}

// Keeps the node's named batches, last batch first, while there is room.
void OverlayKeepBatches(const OverlayFamily& family, const HierNode& node) {
  if (node.mesh == 0 || node.mesh->batches == 0) return;
  const uint32_t table = node.mesh->batches.address();
  OverlayPassBlock& block = *family.block;
  // With three batches the order is 2, 1, 0, so when room runs out it is the lower-numbered
  // batches of a node that are left out.
  for (int32_t k = rex::GuestPtr<MeshBatchTable>(table)->count - 1; k >= 0; --k) {
    const ModelSubset& batch = *MeshBatchAt(table, k);
    if (!OverlayNamed(family, batch)) continue;
    const int32_t count = block.count;
    // Checks the count read from the block before it is used as an index. At 8 the block is full
    // and further matches are passed over; the count stays at 8.
    if (count < 0 || count >= kOverlayRecordsMax) continue;
    // The address is kept, not the name, because the filter compares addresses while drawing. A
    // batch met again through another task takes another record.
    block.records[count] = rex::GuestAddressOf(&batch);
    block.count = count + 1;
  }
}

// The selection entries are taken in the order the switch drawing takes them:
// a node, everything below it, then its siblings.
void OverlayScan(const OverlayFamily& family, uint32_t node, uint32_t cursor) {
  for (uint32_t address = node; address != 0;) {
    const SwitchNode& record = *rex::GuestPtr<SwitchNode>(address);
    // Every node takes an entry, even when it shows nothing, or all later nodes would read the
    // wrong selection. The cursor is shared with the recursive calls: for a node with one child
    // and one sibling, the node takes entry 0, the child entry 1 and the sibling entry 2.
    const uint32_t entry = qvr1::model::TakeAt(cursor, qvr1::model::kSelectionCursorStep);
    const uint32_t shown = qvr1::model::ShownNode(record, rex::GuestPtr<SwitchSelectionEntry>(entry)->selected);
    if (shown != 0) OverlayKeepBatches(family, *rex::GuestPtr<HierNode>(shown));
    // The child is scanned even if this node shows nothing, which keeps the cursor in step with
    // the tree.
    if (record.child != 0) OverlayScan(family, record.child, cursor);
    address = record.sibling;
  }
}

// Every record of the effect list, in draw order, that draws in a pass and
// holds a scenery slot with a model is looked through.
void OverlayScanScenery(const OverlayFamily& family) {
  const uint32_t head = rex::GuestAddressOf(&gEffectTaskList->head);
  // Walks backwards from the entry before the tail to the head; both ends are list markers and are
  // not looked at as tasks.
  for (uint32_t task = gEffectTaskList->tail.prev.address(); task != head;
       task = rex::GuestPtr<EffectTask>(task)->prev.address()) {
    const EffectTask& record = *rex::GuestPtr<EffectTask>(task);
    // Tasks without a draw function, a pass or a parameter are skipped. The parameter of the
    // remaining ones is read as a model slot, so a drawing task with another kind of parameter
    // must not be in this list during the scan.
    if (record.draw == 0 || (record.flags & kEffectPassMask) == 0 || record.parameter == 0) continue;
    const uint32_t selection = rex::GuestPtr<StageModelSlot>(record.parameter)->states;
    if (selection == 0) continue;
    // Has to run before each model's scan, since it also sets the alternative count that the scan
    // relies on.
    const ModelFile* file = qvr1::model::SelectionFileFor(selection, "the overlay pass's scan");
    if (file == nullptr) continue;
    // A fresh cursor for each model, because the selection entries start again with every
    // selection.
    rex::GuestLocal<rex::be<uint32_t>> cursor;
    *cursor = rex::GuestAddressOf(SwitchSelectionEntries(selection));
    OverlayScan(family, qvr1::model::SwitchRootOf(*file), cursor.address());
  }
}

// The family's noise texture, owned by the platform's live resources; 0 when
// its memory or its owner could not be had (logged): the pass then binds none.
uint32_t OverlayTextureCreate() {
  const uint32_t object = MemAlloc(sizeof(NoiseTexture));
  if (object == 0) {
    rex::log::Get("stage").error(
        "the overlay pass's noise texture ({} bytes) could not be allocated; the pass binds none",
        sizeof(NoiseTexture));
    return 0;
  }
  NoiseTextureInit(object);
  NoiseTextureGenerate(object, PlatformRenderer(), kOverlayTextureSize, kOverlayTextureSize, kOverlayNoiseOctaves,
                       st::ImageFloat(st::kOverlayNoiseGain), st::ImageFloat(st::kOverlayNoiseScale));
  rex::GuestLocal<SharedRef> owner;
  PlatformShare(owner.address(), object);
  if (owner->object == 0) {
    rex::log::Get("stage").error("the overlay pass's noise texture got no owner; the pass binds none");
    return 0;
  }
  // The registry's vector takes its own use of the texture and the local one is then dropped,
  // which leaves the vector as the holder. The block stores just the plain address and does not
  // keep the object alive.
  StdSharedVectorPushBack(SharedRegistryVector(PlatformRegistry(), kRegistryLiveResources), owner.address());
  StdSharedRelease(owner->control);
  return object;
}

void OverlayAmbientSoundSpawn() {
  // Created with no parameter and no draw function, so the scenery scan passes it over.
  const uint32_t task = EffectTaskCreate(kAmbientSoundPriority, st::kAmbientSoundName, 0, 0,
                                         rex::GuestAddressOfFunction<&StageAmbientSoundUpdate>());
  if (task == 0) return;
  EffectRecordMark(task, kStageMarkListA);
  *rex::GuestPtr<OverlayAmbientSoundWork>(EffectWorkArea(task)) = OverlayAmbientSoundWork{};
}

// Sets a family up for the installed stage. Variant 0 still gets its scenery, scan and texture,
// but no effect, so the overlay pass is not registered for it.
void OverlaySpawn(OverlayFamilyIndex index, uint32_t pass_draw) {
  const OverlayFamily family = OverlayFamilyOf(index);
  StageObjectsSpawnA();
  StageObjectsSpawnB();
  if (family.spawns_list_c) StageObjectsSpawnC();
  StageObjectsSpawnAnimated();
  const bool variant = gEffectWork->current_index != 0;
  if (family.extra == OverlayExtra::kAmbientSound && variant) OverlayAmbientSoundSpawn();
  if (family.extra == OverlayExtra::kBillboardCycle) BillboardCycleSpawn();
  OverlayPassBlock& block = *family.block;
  // The scan only appends, so the count is cleared first; otherwise batches of the previous stage
  // would stay in the list.
  block.count = 0;
  // Runs after all the spawns above, because it finds the models through the tasks they put in the
  // effect list.
  OverlayScanScenery(family);
  // An existing texture is used again; a failed creation leaves 0 and is tried again at the next
  // spawn.
  if (block.texture == 0) block.texture = OverlayTextureCreate();
  if (SystemWorkBlock() == 0) return;
  const uint32_t holder = SystemWorkBlock() + offsetof(SystemWork, prim_group);
  // Done before the variant is tested, so that an effect from an earlier spawn does not remain
  // when the variant is 0.
  PrimDestroy(holder, kOverlayPrimKind);
  if (!variant) return;
  PrimCreate(holder, kOverlayPrimKind);
  PrimSetParam(holder, kOverlayPrimKind, 1u);
  const uint32_t effect = rex::GuestPtr<PrimGroup>(holder)->slots[kOverlayPrimKind];
  if (effect == 0) return;  // PrimCreate logged it
  // Hands the family's pass draw to the effect as a guest function address.
  IdListPush(effect, pass_draw);
  rex::GuestPtr<PrimObjectKind0>(effect)->layer_param_a = st::ImageFloat(family.layer);
}

// The effect goes first, so the pass that binds the texture is gone before the texture is given
// up. The records and count stay as they are until the next spawn resets the count.
void OverlayRelease(OverlayFamilyIndex index) {
  OverlayPassBlock& block = *OverlayFamilyOf(index).block;
  if (SystemWorkBlock() != 0) {
    PrimDestroy(SystemWorkBlock() + offsetof(SystemWork, prim_group), kOverlayPrimKind);
  }
  if (block.texture == 0) return;
  ResourceMapFind(PlatformRegistry(), PlatformRenderer(), block.texture);
  // Clearing the address makes the next spawn create a new texture instead of using the old
  // object.
  block.texture = 0;
}

int32_t OverlayFilter(OverlayFamilyIndex index, uint32_t info) {
  const OverlayPassBlock& block = *OverlayFamilyOf(index).block;
  const uint32_t batch = rex::GuestPtr<MeshBatchInfo>(info)->batch;
  const int32_t count = block.count;
  // Both limits apply, so a count above 8 cannot lead past the records. With a count of 0 the
  // result is 1 for every batch and the pass draws none of them.
  for (int32_t i = 0; i < count && i < kOverlayRecordsMax; ++i) {
    if (block.records[i] == batch) return 0;
  }
  return 1;
}

// The main pass drawn again with only the kept batches, the noise texture
// bound and the override programme on; everything is put back after it and
// the texture's uses are as before.
void OverlayPassDraw(OverlayFamilyIndex index, uint32_t filter) {
  const uint32_t work = SystemWorkBlock();
  if (work == 0) return;
  const OverlayFamily family = OverlayFamilyOf(index);
  // From here until the hook is cleared at the end, batches that were not recorded are held back.
  gDrawHookTable->hooks[kDrawHookBatchFilter] = filter;
  // The result is remembered because a failed push must not be followed by a pop.
  const bool pushed = MatrixPush(0) != 0;
  DrawSwitches& switches = SystemWorkAt(work).switches;
  switches.override_program = 1;
  switches.override_colour3 = st::ImageFloat(family.colour3);
  switches.override_colour1 = st::ImageFloat(family.colour1);
  switches.override_colour2 = st::ImageFloat(family.colour2);
  rex::GuestLocal<SharedRef> texture;
  *texture = SharedRef{};
  // Without a texture the reference stays empty and the pass still draws, with none bound.
  if (const uint32_t object = family.block->texture; object != 0) {
    SharedPtrAssign(texture.address(), object + offsetof(NoiseTexture, texture));
  }
  SystemWorkSetShared(work, texture.address());
  EffectTaskDrawDefault();
  // Flushes the queued parts while the filter, texture and override are still in force; later they
  // would be drawn without them.
  ModelQueueFlush();
  *texture = SharedRef{};
  SystemWorkSetShared(work, texture.address());
  switches.override_program = 0;
  if (pushed) MatrixPop(1);
  // Left set, the filter would also hide batches in the draws that follow this pass.
  gDrawHookTable->hooks[kDrawHookBatchFilter] = 0;
}

}  // namespace

// The hooks, filters and pass draws are called by address without a family argument, so each
// family needs functions of its own that fix the index.
void StageSpawnHookOverlayA() { OverlaySpawn(kOverlayA, rex::GuestAddressOfFunction<&OverlayPassDrawA>()); }
void StageSpawnHookOverlayB() { OverlaySpawn(kOverlayB, rex::GuestAddressOfFunction<&OverlayPassDrawB>()); }
void StageSpawnHookOverlayC() { OverlaySpawn(kOverlayC, rex::GuestAddressOfFunction<&OverlayPassDrawC>()); }
void StageReleaseHookOverlayA() { OverlayRelease(kOverlayA); }
void StageReleaseHookOverlayB() { OverlayRelease(kOverlayB); }
void StageReleaseHookOverlayC() { OverlayRelease(kOverlayC); }
// The scan wrappers append to the family's block and do not reset its count.
void OverlayPartScanA(uint32_t node, uint32_t cursor) { OverlayScan(OverlayFamilyOf(kOverlayA), node, cursor); }
void OverlayPartScanB(uint32_t node, uint32_t cursor) { OverlayScan(OverlayFamilyOf(kOverlayB), node, cursor); }
void OverlayPartScanC(uint32_t node, uint32_t cursor) { OverlayScan(OverlayFamilyOf(kOverlayC), node, cursor); }
int32_t OverlayPartFilterA(uint32_t info) { return OverlayFilter(kOverlayA, info); }
int32_t OverlayPartFilterB(uint32_t info) { return OverlayFilter(kOverlayB, info); }
int32_t OverlayPartFilterC(uint32_t info) { return OverlayFilter(kOverlayC, info); }
void OverlayPassDrawA() { OverlayPassDraw(kOverlayA, rex::GuestAddressOfFunction<&OverlayPartFilterA>()); }
void OverlayPassDrawB() { OverlayPassDraw(kOverlayB, rex::GuestAddressOfFunction<&OverlayPartFilterB>()); }
void OverlayPassDrawC() { OverlayPassDraw(kOverlayC, rex::GuestAddressOfFunction<&OverlayPartFilterC>()); }

void StageAmbientSoundUpdate(uint32_t task) {
  const float step = EffectTimeStep();
  if (!(step > 0.0f)) return;
  OverlayAmbientSoundWork& work = *rex::GuestPtr<OverlayAmbientSoundWork>(EffectWorkArea(task));
  work.timer = work.timer + step;
  // The work area starts at zero, so the threshold is 0 and the first update with a positive time
  // step already plays the sound. Random waits begin after that.
  if (!(work.timer >= work.threshold)) return;
  work.timer = 0.0f;
  // The new wait is rand() * spread + base. The timer restarts from 0, so time beyond the old
  // threshold is not carried over.
  work.threshold = qvr1::gf::Fma(static_cast<float>(sdk::crt::rand()), st::ImageFloat(st::kAmbientSoundSpread),
                                 st::ImageFloat(st::kAmbientSoundBase));
  SoundCommandPlay(kAmbientSoundSlot, 0, kAmbientSound, 0);
}

REX_FUNC_AT(StageSpawnHookOverlayA, 0x820BE7C8);
REX_FUNC_AT(StageReleaseHookOverlayA, 0x820BE9A8);
REX_FUNC_AT(StageSpawnHookOverlayB, 0x820BFE00);
REX_FUNC_AT(StageReleaseHookOverlayB, 0x820C0018);
REX_FUNC_AT(StageSpawnHookOverlayC, 0x820C0480);
REX_FUNC_AT(StageReleaseHookOverlayC, 0x820C0608);
REX_FUNC(OverlayPartScanA);
REX_FUNC(OverlayPartScanB);
REX_FUNC(OverlayPartScanC);
REX_FUNC(OverlayPartFilterA);
REX_FUNC(OverlayPartFilterB);
REX_FUNC(OverlayPartFilterC);
REX_FUNC(OverlayPassDrawA);
REX_FUNC(OverlayPassDrawB);
REX_FUNC(OverlayPassDrawC);
REX_FUNC(StageAmbientSoundUpdate);
