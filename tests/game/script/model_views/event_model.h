// A small event model in the game memory pool for the model-view tests, on a
// model drawing fixture's geometry: a file named `name` whose switch tree is
// a root with one child, two alternatives each. The root's first alternative
// carries a mesh of three materials (drawn as batches first_id + 0..2), its
// second a mesh drawn as first_id + 3; the child's carry none. Its track-state
// table (`selection`) selects the root's second alternative, the instance's own
// selection the first, so the tracked view draws first_id + 3 and the instance
// view first_id + 0..2; the file's model data (`data`, the plain view's) has a
// root drawn as first_id + 4. The instance's two-node pose rests at the
// origin and its players hold its nodes at x = 1 (player A) and x = 8
// (player B): a blend of weight k towards player A alone leaves the pose's x
// at k.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/render/resources/model_mesh.h"
#include "game/script/resources/slot_tables.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/support/guest/guest_region.h"

namespace qvr1::testing {

// Writes the text and its terminator at the guest address.
void PutString(uint32_t address, const std::string& text);

class EventModel {
 public:
  // The batches of the tracked, instance and plain views' draws, in the order they are drawn.
  struct Batches {
    std::vector<uint32_t> tracked, instance, plain;
  };

  EventModel(uint32_t geometry, const std::string& name, uint32_t first_id);
  // Fills the slot's tracked data, track-state table and instance.
  void LoadInto(EventModelSlot& slot) const;
  // Puts the pose back at the origin.
  void RestPose() const;
  // The x of the pose's first node.
  float PoseX() const;
  const Batches& batches() const { return batches_; }

  uint32_t file = 0, selection = 0, instance = 0, data = 0;
  std::vector<ModelSubset*> materials;

 private:
  GuestFile file_{0x4000};
  GuestRegion states_;
  Batches batches_;
};

}  // namespace qvr1::testing
