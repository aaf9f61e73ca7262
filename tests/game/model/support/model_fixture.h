// The fixture of the model tests: the core mathematics' test image constants
// and matrix stack, and a game memory pool for the test files and instances.
#pragma once

#include <cstdint>

#include "game/model/instance/model_instance.h"
#include "tests/game/core/math_test_fixture.h"
#include "tests/game/model/support/model_builder.h"

namespace qvr1::testing {

class ModelTest : public MathTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Matrix i of the instance's world buffer, and the pose entry of node i.
  static Floats16 World(uint32_t instance, int i);
  static PoseEntry& Pose(uint32_t instance, int i);
  static NodeMotionState& State(uint32_t instance, int player, int i);
  static MotionPlayer& Player(uint32_t instance, int player);

  static constexpr uint32_t kPoolBytes = 0x400000;
};

}  // namespace qvr1::testing
