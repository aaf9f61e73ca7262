// The fixture of the effect manager's suites: the fighter core's fixture (two
// fighters facing each other, the model drawing fixture with a vertex builder
// for the sequences' trails, a task list) with the node pool, an empty effect
// context and lists, the image's 1.0 and -1.0, and a sequence started as the
// sequence starters leave one.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/battle/effect/fx_node.h"
#include "game/battle/effect_sequences/fx_sequence.h"
#include "game/core/math/math_types.h"
#include "tests/game/battle/fighter_fixture.h"

namespace qvr1::testing {

// A sequence's flight as a test gives it.
// A node as its creator left it: its update and exit words, lifetime, owner, kind and work.
struct NodeImage {
  uint32_t update = 0;
  uint32_t exit = 0;
  float lifetime = 0.0f;
  int16_t id = 0;
  uint16_t kind = 0;
  std::array<uint8_t, kFxNodeWorkSize> work{};
  bool operator==(const NodeImage&) const = default;
};

struct TestSequence {
  int16_t state = 3;
  int16_t mode = 0;
  int16_t owner = 0;
  Vec4 position{0.0f, 0.0f, 0.0f, 1.0f};
  Vec4 velocity{0.0f, 0.0f, 1.0f, 0.0f};
  float hit_radius = 10.0f;
  float hit_value = 0.0f;
  float lifetime = 100.0f;
  float interval = 1.0f;
};

class EffectTest : public FighterCoreTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A sequence from the general starter with the plan's hit and plain drawing fields; returns its node.
  static uint32_t StartSequence(const TestSequence& plan);
  static FxSequenceSlot& SlotOfNode(uint32_t node) { return FxSequenceSlotAt(FxSequenceWorkOf(node).slot); }
  // One frame of the main task list with the battle slot list emptied first.
  static void Frame();
  // The nodes of the list not killed, in list order.
  static std::vector<uint32_t> LiveNodes();
  static NodeImage ImageOf(uint32_t node);
  // The live nodes' images in list order; then the list and the pool start empty again, and the random
  // generator from `seed`, so that the next nodes are made as these were.
  static std::vector<NodeImage> TakeNodes(uint32_t seed = 1);
};

}  // namespace qvr1::testing
