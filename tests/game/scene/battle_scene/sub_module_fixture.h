// The fixture of the battle-scene sub-modules' tests: the model tests' pool,
// matrix stack and system work block, a task list, a step recorder whose
// stand-ins play the loader (requests numbered from kFirstRequest, closes and
// releases recorded), and loaded files made from pool blocks.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "tests/game/model/support/model_fixture.h"
#include "tests/support/step_recorder.h"

namespace qvr1::testing {

class SubModuleTest : public ModelTest {
 public:
  struct LiveTask {
    uint32_t priority;
    uint32_t group_bits;
    uint32_t class_bits;
    bool operator==(const LiveTask&) const = default;
  };

 protected:
  static constexpr uint32_t kFirstRequest = 0x1000;

  void SetUp() override;
  void TearDown() override;

  // A LoadRequest whose LoadedData holds `data`, as a finished load leaves them.
  uint32_t LoadedRequest(uint32_t data);
  // The live tasks in list order.
  static std::vector<LiveTask> LiveTasks();
  // Runs every task once.
  static void RunFrame();
  // Names of the steps heard so far, the loader's left out.
  Steps StepsWithoutLoader() const;

  std::vector<int32_t> requested_;
  std::vector<uint32_t> closed_;
  std::vector<uint32_t> released_;
  StepRecorder recorder_;

 private:
  std::vector<uint32_t> blocks_;
  std::optional<StepWatchScope> watch_;
};

std::ostream& operator<<(std::ostream& out, const SubModuleTest::LiveTask& task);

}  // namespace qvr1::testing
