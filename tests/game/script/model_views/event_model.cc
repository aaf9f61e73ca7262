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
}

void EventModel::LoadInto(EventModelSlot& slot) const {
  slot.tracked_data = file;
  slot.track_states = selection;
  slot.instance = instance;
}

}  // namespace qvr1::testing
