// The fixture of the model tests: the core mathematics' test image constants
// and matrix stack, and the model files' pool below. A fixture deriving from
// it drops its files before this TearDown.
#pragma once

#include <cstdint>
#include <optional>

#include "game/model/instance/model_instance.h"
#include "tests/game/core/math_test_fixture.h"
#include "tests/game/model/support/model_builder.h"
#include "tests/game/services/loader_pools.h"

namespace qvr1::testing {

// What every fixture of the model code's files sets up after the guest test's
// start: a game memory pool for the test files and instances, a zeroed system
// work block (freeing a pool block asks its registry lists) unless the caller
// keeps its own, and the loader's pools that hold the test files. The files
// go before it does.
class ModelFilePool {
 public:
  ModelFilePool();
  // Leaves the system work block to the caller, whose block is in place.
  struct KeepingSystemWork {};
  explicit ModelFilePool(KeepingSystemWork);
  ~ModelFilePool();
  ModelFilePool(const ModelFilePool&) = delete;
  ModelFilePool& operator=(const ModelFilePool&) = delete;

  static constexpr uint32_t kPoolBytes = 0x400000;
  // The loader's requests and handles: room for both fighters' files and a stage's beside them.
  static constexpr int32_t kLoaderRecords = 32;

 private:
  bool owns_system_work_ = false;
  std::optional<LoaderPools> loader_;
};

class ModelTest : public MathTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Matrix i of the instance's world buffer, and the pose entry of node i.
  static Floats16 World(uint32_t instance, int i);
  static PoseEntry& Pose(uint32_t instance, int i);
  static NodeMotionState& State(uint32_t instance, int player, int i);
  static MotionPlayer& Player(uint32_t instance, int player);

 private:
  std::optional<ModelFilePool> files_;
};

}  // namespace qvr1::testing
