/*
 * Requests the files of each model slot, builds a model instance from them and gives everything
 * back at the end. Loading must come first: it clears the slots, fills the handles and decides
 * which slot has two channels, which binding needs to choose the instance flags. Binding turns
 * handles into data and builds the instance; release is guided by the handles. A slot may end up
 * without an instance, and the drawing and motion code then skip it. The array's address is
 * published in gBattleSceneWork from load until release.
 */
#include "game/scene/battle_scene/slots/scene_slots.h"

#include "game/core/data/run_once.h"
#include "game/core/tasks/task_manager.h"
#include "game/model/create/instance_create.h"
#include "game/model/instance/model_instance.h"
#include "game/model/motion/motion_playback.h"
#include "game/render/resources/pool.h"
#include "game/render/shapes/proc_mesh.h"
#include "game/scene/battle_scene/battle_scene_work.h"
#include "game/scene/battle_scene/sub_module_files.h"
#include "game/scene/battle_scene/sub_module_task.h"
#include "rex/cpu/guest_stack.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

REX_GLOBAL(SceneModelSlot[kSceneSlotCount], gSceneSlots);
REX_GLOBAL(uint8_t[kSceneProcMeshBytes], gSceneProcMesh);

namespace {

// Negative, so that the later users of slot.nodes reject it with their range test.
constexpr int32_t kNoNode = -1;
// ModelInstanceFromFile's flags: a saved pose, and player B's node states for slot 1.
constexpr uint32_t kSlotInstanceFlags = kInstanceSavedPose;
constexpr uint32_t kTwoChannelInstanceFlags = kInstanceSavedPose | kInstancePlayerB;
constexpr int32_t kBindSlot = 0;

// ModelFindNode takes the name by guest address, so the name is first copied to the guest stack.
int32_t FindNode(uint32_t model, std::string_view name) {
  rex::GuestStackAllocation guest_name(kSceneSlotNodeNameBytes);
  rex::WriteGuestString(guest_name.address(), name, kSceneSlotNodeNameBytes);
  return ModelFindNode(model, guest_name.address());
}

void FindNodes(SceneModelSlot& slot) {
  const ModelInstance& instance = InstanceAt(slot.instance);
  // Entry 0 is the instance's base node and is not looked up by name, which is why the loop starts
  // at 1.
  slot.nodes[0] = instance.base_node;
  for (int32_t e = 1; e < kSceneSlotNodes; ++e) {
    slot.nodes[e] = FindNode(instance.model.address(), kSceneSlotNodeNames[e]);
    if (slot.nodes[e] == kNoNode) {
      rex::log::Get("scene").warn("the battle scene's slot {} model has no node {}; its position stays unset",
                                  static_cast<int16_t>(slot.index), kSceneSlotNodeNames[e]);
    }
  }
}

void BuildInstance(SceneModelSlot& slot) {
  // The instance is created from this selection and not from the file directly, so the selection
  // has to exist first.
  slot.track_state = SwitchSelectionCreate(slot.data[kSlotModelFile], 0);
  const uint32_t flags = slot.two_channels != 0 ? kTwoChannelInstanceFlags : kSlotInstanceFlags;
  slot.instance = ModelInstanceFromFile(slot.track_state, flags, 0);
  if (slot.instance == 0u) {
    rex::log::Get("scene").error("the battle scene's slot {} has no model instance; it is not shown",
                                 static_cast<int16_t>(slot.index));
    // The selection stays in track_state even though the instance failed; SceneSlotRelease frees
    // it.
    return;
  }
  // Bind slot 0 is the place that motion codes call motion 1, as in 0x10000.
  if (slot.data[kSlotMotionFile] != 0u) MotionBind(slot.instance, kBindSlot, slot.data[kSlotMotionFile]);
  FindNodes(slot);
}

// Zeroing the word after the free keeps a second release from freeing the same block again.
void FreePoolWord(rex::be<uint32_t>& word) {
  if (word != 0u) PoolFree(word);
  word = 0u;
}

}  // namespace

// Only forgets the addresses. Nothing is freed, so this must not run while slots still own
// instances or files.
void SceneSlotsReset() {
  for (SceneModelSlot& slot : *gSceneSlots) {
    slot.track_state = 0u;
    slot.instance = 0u;
    for (auto& word : slot.data) word = 0u;
    for (auto& word : slot.handles) word = 0u;
  }
}

void SceneSlotsLoad() {
  for (SceneModelSlot& slot : *gSceneSlots) slot = SceneModelSlot{};
  for (uint8_t& byte : *gSceneProcMesh) byte = 0;
  gBattleSceneWork->slots = SlotAddress(0);
  for (int32_t n = 0; n < kSceneSlotCount; ++n) SceneSlotLoad(SlotAddress(n), n);
}

void SceneSlotLoad(uint32_t slot_address, int32_t n) {
  SceneModelSlot& slot = SlotAt(slot_address);
  slot.index = static_cast<int16_t>(n);
  slot.two_channels = n == 1 ? 1 : 0;
  for (int32_t k = 0; k < kSceneSlotFiles; ++k) {
    const int32_t id = kSceneSlotFileIds[n][k];
    // An entry without a file keeps the zero handle left by the clearing in SceneSlotsLoad, and
    // release skips it.
    if (id != kSceneNoFile) SceneFileRequest(id, slot.handles[k]);
  }
}

void SceneSlotsBind() {
  for (int32_t n = 0; n < kSceneSlotCount; ++n) SceneSlotBind(SlotAddress(n));
  MeshBuildProcedural(gSceneProcMesh.address(), static_cast<int32_t>(ProcMeshType::Cone), kSceneProcMeshRadius,
                      kSceneProcMeshHeight, kSceneProcMeshSegments, 0.0f);
}

void SceneSlotBind(uint32_t slot_address) {
  SceneModelSlot& slot = SlotAt(slot_address);
  for (int32_t k = 0; k < kSceneSlotFiles; ++k) {
    slot.data[k] = SceneFileTake(slot.handles[k]);
    if (slot.data[k] != 0u) RunOnce(slot.data[k]);
  }
  // Waits until all files are taken, since building the instance also binds the motion file.
  if (slot.data[kSlotModelFile] != 0u) BuildInstance(slot);
  const int32_t bank = slot.index + kSceneSlotFirstBank;
  slot.cue.slot = bank;
  // Sets the play tag to the first of the slot's bank. SceneSlotPlaySound steps on before it
  // plays, so the first sound uses the second tag, and the first tag comes up after the last.
  slot.cue.key_map_size = kScenePlayTagsPerBank * static_cast<uint32_t>(bank) + kScenePlayTagBase;
  slot.cue.bank_size = 0u;
  // Marks that no sound is playing. SceneSlotStopSound tests for this value, and SceneSlotStart
  // calls it, so binding must precede starting.
  slot.cue.key_map_or_sound = static_cast<uint32_t>(-1);
}

void SceneSlotsRelease() {
  for (int32_t n = 0; n < kSceneSlotCount; ++n) SceneSlotRelease(SlotAddress(n));
  gBattleSceneWork->slots = 0u;
}

void SceneSlotRelease(uint32_t slot_address) {
  SceneModelSlot& slot = SlotAt(slot_address);
  // The selection and the instance were built from the model file, so both are freed before the
  // file is released.
  if (slot.handles[kSlotModelFile] != 0u) {
    FreePoolWord(slot.track_state);
    FreePoolWord(slot.instance);
    SceneFileRelease(slot.handles[kSlotModelFile]);
    slot.data[kSlotModelFile] = 0u;
  }
  // Starts at the motion file because the model file has been handled above.
  for (int32_t k = kSlotMotionFile; k < kSceneSlotFiles; ++k) {
    if (slot.handles[k] == 0u) continue;
    SceneFileRelease(slot.handles[k]);
    slot.data[k] = 0u;
  }
}

void BattleSceneKillTasks() { TaskKillGroup(kBattleSceneGroupBits, kBattleSceneClassAll, kKillAllClassBits); }

REX_FUNC(SceneSlotsReset);
REX_FUNC(SceneSlotsLoad);
REX_FUNC(SceneSlotLoad);
REX_FUNC(SceneSlotsBind);
REX_FUNC(SceneSlotBind);
REX_FUNC(SceneSlotsRelease);
REX_FUNC(SceneSlotRelease);
REX_FUNC(BattleSceneKillTasks);
