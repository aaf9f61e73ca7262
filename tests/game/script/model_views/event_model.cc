/*
 * Builds a small model in guest memory whose tracked, instance and plain drawings each give
 * different batch ids, so a test can tell from the ids which view drew. The constructor writes the
 * file first, then makes the selections and the instance from it, and finally gives the two
 * players their node states. LoadInto hands only addresses to a slot, so the EventModel must
 * outlive the slot's use of it.
 */
#include "tests/game/script/model_views/event_model.h"

#include <cstring>

#include "game/model/create/instance_create.h"
#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"
#include "rex/memory/guest_access.h"
#include "tests/game/model/support/drawn_models.h"

namespace qvr1::testing {

namespace {

constexpr int32_t kNodes = 2;
constexpr int32_t kMaterials = 3;
constexpr uint32_t kNameBytes = 32;

}  // namespace

// The copy includes the terminator, so the target needs size() + 1 bytes; a model name may thus
// have at most 31 characters.
void PutString(uint32_t address, const std::string& text) {
  std::memcpy(rex::GuestPtr<char>(address), text.c_str(), text.size() + 1);
}

EventModel::EventModel(uint32_t geometry, const std::string& name, uint32_t first_id)
    : states_(2 * kNodes * sizeof(NodeMotionState)) {
  MeshPlan materials_mesh{.part_draw_flags = {0, 0, 0, 0}, .geometry = geometry};  // types 0 to 3
  for (uint32_t k = 0; k < kMaterials; ++k) {
    materials_mesh.batches.push_back({.id = first_id + k});
    // Inserting at the front reverses the ids: a first id of 10 gives 12, 11, 10.
    batches_.instance.insert(batches_.instance.begin(), first_id + k);  // a mesh draws its last batch first
  }
  batches_.tracked = {first_id + 3};
  batches_.plain = {first_id + 4};
  const std::vector<NodePlan> bare = {{.name = "root", .mesh = DrawnMesh(geometry, first_id + 4)},
                                      {.name = "child", .parent = 0}};
  const std::vector<SwitchPlan> switches = {
      {.alternatives = {NodePlan{.name = "shown", .mesh = materials_mesh},
                        NodePlan{.name = "other", .mesh = DrawnMesh(geometry, first_id + 3)}}},
      {.parent = 0, .alternatives = {NodePlan{.name = "a"}, NodePlan{.name = "b"}}},
  };
  file = WriteModelFile(file_, bare, switches, 2);
  const uint32_t name_address = file_.Take(kNameBytes);
  PutString(name_address, name);
  rex::GuestPtr<ModelFile>(file)->name = name_address;
  data = ModelFileData(*rex::GuestPtr<ModelFile>(file));
  // Only this table has its root entry moved to the second alternative. The instance receives a
  // separate selection, so the two views of one file draw different meshes.
  selection = SwitchSelectionCreate(file, 0);
  SwitchSelectionEntries(selection)[0].selected = 1;
  instance = ModelInstanceFromFile(SwitchSelectionCreate(file, 0), 0, 0);
  const SwitchNode& root = *rex::GuestPtr<ModelFile>(file)->switch_root;
  // Follows the root's first alternative to its batch table. The pointers kept in materials reach
  // the model itself, so changing one changes what is drawn.
  const uint32_t table = root.alternatives->node->mesh->batches.address();
  for (int32_t k = 0; k < kMaterials; ++k) materials.push_back(MeshBatchAt(table, k));
  ModelInstance& posed = InstanceAt(instance);
  std::memset(rex::GuestPtr(states_.address()), 0, 2 * kNodes * sizeof(NodeMotionState));
  for (int32_t player : {kPlayerA, kPlayerB}) {
    // The players' states lie back to back, kNodes for each.
    const uint32_t states = states_.address() + static_cast<uint32_t>(player * kNodes) * sizeof(NodeMotionState);
    for (int32_t n = 0; n < kNodes; ++n) {
      NodeMotionState& state = rex::GuestPtr<NodeMotionState>(states)[n];
      state.rotation = Quat{0.0f, 0.0f, 0.0f, 1.0f};
      state.translation = Vec4{player == kPlayerA ? 1.0f : 8.0f, 0.0f, 0.0f, 1.0f};
      state.scale = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
    }
    posed.players[player].nodes = states;
  }
  RestPose();
}

// Resets the pose only; the players' states and any blend count in a slot stay as they are.
void EventModel::RestPose() const {
  for (int32_t n = 0; n < kNodes; ++n) {
    PoseEntry& pose = InstanceAt(instance).pose.get()[n];
    pose.rotation = Quat{0.0f, 0.0f, 0.0f, 1.0f};
    pose.translation = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
    pose.scale = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
  }
}

float EventModel::PoseX() const { return (*InstanceAt(instance).pose).translation.x; }

void EventModel::LoadInto(EventModelSlot& slot) const {
  slot.tracked_data = file;
  slot.track_states = selection;
  slot.instance = instance;
}

}  // namespace qvr1::testing
