/*
 * Builds the surroundings of the model tests' files in the order pool, system work, loader pools,
 * and takes them down with the loader first. The static accessors turn an instance's address into
 * references to its live guest data, so a test can read and change it in place.
 */
#include "tests/game/model/support/model_fixture.h"

#include "game/render/resources/pool.h"
#include "game/render/work/system_work.h"
#include "sdk/crt/allocation.h"

namespace qvr1::testing {

ModelFilePool::ModelFilePool() {
  PoolCreate(kPoolBytes);
  *gSystemWork = sdk::crt::malloc(sizeof(SystemWork));
  sdk::crt::memset(*gSystemWork, 0, sizeof(SystemWork));
  owns_system_work_ = true;
  loader_.emplace(kLoaderRecords, kLoaderRecords);
}

ModelFilePool::ModelFilePool(KeepingSystemWork) {
  PoolCreate(kPoolBytes);
  loader_.emplace(kLoaderRecords, kLoaderRecords);
}

ModelFilePool::~ModelFilePool() {
  // Freeing a pool block looks at the system work's lists, so the loader's pools go while both
  // still stand.
  loader_.reset();
  if (owns_system_work_) {
    sdk::crt::free(*gSystemWork);
    *gSystemWork = 0;
  }
  sdk::crt::free(gPoolState->buffer);
}

void ModelTest::SetUp() {
  MathTest::SetUp();
  files_.emplace();
}

void ModelTest::TearDown() {
  // The reverse of SetUp: the pools go before the base they were built on.
  files_.reset();
  MathTest::TearDown();
}

Floats16 ModelTest::World(uint32_t instance, int i) {
  return GetMat(InstanceAt(instance).world + static_cast<uint32_t>(i) * sizeof(Matrix44));
}

PoseEntry& ModelTest::Pose(uint32_t instance, int i) { return InstanceAt(instance).pose.get()[i]; }

NodeMotionState& ModelTest::State(uint32_t instance, int player, int i) {
  return InstanceAt(instance).players[player].nodes.get()[i];
}

MotionPlayer& ModelTest::Player(uint32_t instance, int player) { return InstanceAt(instance).players[player]; }

}  // namespace qvr1::testing
