// A small event model in guest memory for the model-view tests: a file whose
// switch tree is a root with one child, two alternatives, and a mesh of three
// materials shown by every node and alternative; its selection and an
// instance of it, whose one-node pose rests at the origin and whose players
// hold that node at x = 1 (player A) and x = 8 (player B): a blend of weight
// k towards player A alone leaves the pose's x at k.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/render/resources/model_mesh.h"
#include "game/script/resources/slot_tables.h"
#include "tests/support/guest_region.h"

namespace qvr1::testing {

// Writes the text and its terminator at the guest address.
void PutString(uint32_t address, const std::string& text);

class EventModel {
 public:
  explicit EventModel(const std::string& name);
  // Fills the slot's tracked data, track-state table and instance.
  void LoadInto(EventModelSlot& slot) const;
  // Puts the pose back at the origin.
  void RestPose() const;
  // The x of the pose's one node.
  float PoseX() const;

  uint32_t file = 0, selection = 0, instance = 0;
  std::vector<ModelSubset*> materials;

 private:
  GuestRegion region_;
};

}  // namespace qvr1::testing
