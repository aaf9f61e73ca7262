#include "tests/game/script/model_views/event_model.h"

#include <cstring>

#include "game/model/data/model_file.h"
#include "game/model/instance/model_instance.h"
#include "rex/memory/guest_access.h"

namespace qvr1::testing {

void PutString(uint32_t address, const std::string& text) {
  std::memcpy(rex::GuestPtr<char>(address), text.c_str(), text.size() + 1);
}

EventModel::EventModel(const std::string& name) : region_(0x4000) {
  const uint32_t base = region_.address();
  std::memset(rex::GuestPtr(base), 0, 0x4000);
  file = base;
  selection = base + 0x40;
  instance = base + 0x1000;
  const uint32_t nodes = base + 0x100, alternatives = base + 0x140, hier = base + 0x180;
  const uint32_t mesh = base + 0x200, table = base + 0x240;
  ModelFile& f = *rex::GuestPtr<ModelFile>(file);
  f.switch_root = nodes;
  f.alternative_count = 2;
  f.name = base + 0x800;
  PutString(f.name, name);
  rex::GuestPtr<SwitchSelection>(selection)->file = file;
  InstanceAt(instance).selection = selection;
  for (uint32_t n = 0; n < 2; ++n) {
    SwitchNode& node = *rex::GuestPtr<SwitchNode>(nodes + 32 * n);
    node.alternatives = alternatives;
    if (n == 0) node.child = nodes + 32;
  }
  for (uint32_t a = 0; a < 2; ++a) rex::GuestPtr<SwitchAlternative>(alternatives + 16 * a)->node = hier;
  rex::GuestPtr<HierNode>(hier)->mesh = mesh;
  rex::GuestPtr<NodeMesh>(mesh)->batches = table;
  rex::GuestPtr<MeshBatchTable>(table)->count = 3;
  for (int32_t k = 0; k < 3; ++k) materials.push_back(MeshBatchAt(table, k));
  ModelInstance& posed = InstanceAt(instance);
  posed.node_count = 1;
  static_assert(0x1000 + sizeof(ModelInstance) <= 0x3700, "the pose and node states lie past the instance");
  posed.pose = base + 0x3700;
  const uint32_t states = base + 0x3780;
  for (int32_t player : {kPlayerA, kPlayerB}) {
    NodeMotionState& state = rex::GuestPtr<NodeMotionState>(states)[player];
    state.rotation = Quat{0.0f, 0.0f, 0.0f, 1.0f};
    state.translation = Vec4{player == kPlayerA ? 1.0f : 8.0f, 0.0f, 0.0f, 1.0f};
    state.scale = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
    posed.players[player].nodes = states + static_cast<uint32_t>(player) * sizeof(NodeMotionState);
  }
  RestPose();
}

void EventModel::RestPose() const {
  PoseEntry& pose = *InstanceAt(instance).pose;
  pose.rotation = Quat{0.0f, 0.0f, 0.0f, 1.0f};
  pose.translation = Vec4{0.0f, 0.0f, 0.0f, 1.0f};
  pose.scale = Vec4{1.0f, 1.0f, 1.0f, 1.0f};
}

float EventModel::PoseX() const { return (*InstanceAt(instance).pose).translation.x; }

void EventModel::LoadInto(EventModelSlot& slot) const {
  slot.tracked_data = file;
  slot.track_states = selection;
  slot.instance = instance;
}

}  // namespace qvr1::testing
