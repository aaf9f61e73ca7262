/*
 * Walks a model's switch tree and changes the region_receive flag of the materials it reaches. One
 * recursive template does the walk and takes the change as a callback, so the by-name toggle and
 * the show-or-hide-all command visit the same materials in the same order. EventModelTreeOf
 * supplies the root and the alternative count. Callers keep j below that count, because the walk
 * does not compare j with it.
 */
#include "game/script/model_views/model_materials.h"

#include <cstring>

#include "game/model/data/model_file.h"
#include "game/script/resources/slot_tables.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"

namespace {

// Material names of the game image.
constexpr uint32_t kHiddenWithType6NameAddress = 0x82024EF4;
constexpr uint32_t kHiddenNameAddresses[] = {0x82024EE4, 0x82024ED4, 0x82024EC4, 0x82024EB4, 0x82024EA4};
constexpr uint32_t kShownWithType3NameAddress = 0x82024F04;
constexpr uint16_t kHiddenNameType = 6;
constexpr uint16_t kShownNameType = 3;

// The comparison ends at the size of the material's name field, so a name that fills the field
// without a closing zero is not read past its end.
bool NameIs(const ModelSubset& material, uint32_t image_name) {
  return std::strncmp(material.name, rex::GuestPtr<const char>(image_name), sizeof(material.name)) == 0;
}

// Calls visit(material) for every material of alternative j of the node, its
// siblings and their children (the tree the model file check accepted), each
// mesh's last material first.
template <typename Visit>
void WalkMaterials(uint32_t address, int32_t j, Visit visit) {
  // Siblings are followed by this loop and children by recursion, so the call depth grows with the
  // depth of the tree and not with the length of a sibling chain.
  for (; address != 0; address = rex::GuestPtr<SwitchNode>(address)->sibling.address()) {
    const SwitchNode& node = *rex::GuestPtr<SwitchNode>(address);
    const uint32_t alternative = node.alternatives.address() + sizeof(SwitchAlternative) * static_cast<uint32_t>(j);
    const uint32_t shown = rex::GuestPtr<SwitchAlternative>(alternative)->node.address();
    // Each link may be 0: an alternative without a node, mesh or material table has nothing to
    // visit, yet the children below are still walked.
    const uint32_t mesh = shown != 0 ? rex::GuestPtr<HierNode>(shown)->mesh.address() : 0;
    const uint32_t materials = mesh != 0 ? rex::GuestPtr<NodeMesh>(mesh)->batches.address() : 0;
    if (materials != 0) {
      for (int32_t k = rex::GuestPtr<MeshBatchTable>(materials)->count - 1; k >= 0; --k)
        visit(*MeshBatchAt(materials, k));
    }
    if (node.child.address() != 0) WalkMaterials(node.child.address(), j, visit);
  }
}

}  // namespace

void EventMaterialToggle(uint32_t address) {
  ModelSubset& material = *rex::GuestPtr<ModelSubset>(address);
  // The flag picks one of two exclusive branches, so a call changes a material at most once.
  if (material.region_receive != 0) {
    // Only this first name also needs its type. A material with that name but type 5 stays shown
    // unless one of the other names matches, and those hide at any type.
    bool hide = NameIs(material, kHiddenWithType6NameAddress) && material.part_index == kHiddenNameType;
    for (uint32_t name : kHiddenNameAddresses) hide = hide || NameIs(material, name);
    if (hide) material.region_receive = 0;
  } else if (NameIs(material, kShownWithType3NameAddress) && material.part_index == kShownNameType) {
    material.region_receive = 1;
  }
}
REX_FUNC_AT(EventMaterialToggle, 0x82156AD0);

void EventModelToggleMaterials(uint32_t node, int32_t j) {
  WalkMaterials(node, j, [](ModelSubset& material) { EventMaterialToggle(rex::GuestAddressOf(&material)); });
}
REX_FUNC_AT(EventModelToggleMaterials, 0x82156C98);

void EventModelSetMaterialsShown(uint32_t node, int32_t j, uint32_t value) {
  // Only the low byte counts: 0x100 stores 0, and 0x101 stores 1.
  WalkMaterials(node, j,
                [value](ModelSubset& material) { material.region_receive = static_cast<uint16_t>(value & 0xFF); });
}
REX_FUNC_AT(EventModelSetMaterialsShown, 0x82156D50);

EventModelTree EventModelTreeOf(uint32_t model_slot) {
  const EventModelSlot& slot = *rex::GuestPtr<EventModelSlot>(model_slot);
  // The root comes from the file behind the track states and the count from the tracked data, so
  // both must be present before either is read.
  if (slot.tracked_data == 0 || slot.track_states == 0) return {0, 0};
  const uint32_t file = rex::GuestPtr<SwitchSelection>(slot.track_states)->file.address();
  return {rex::GuestPtr<ModelFile>(file)->switch_root.address(),
          rex::GuestPtr<ModelFile>(slot.tracked_data)->alternative_count};
}
