// The fixture of the battle-scene sub-modules' tests: the model tests' pool,
// matrix stack, system work block and loader's records, a task list, and a
// step recorder whose stand-in for the loader's requests hands out finished
// requests and records the file ids asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "tests/game/model/support/model_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/module_calls_noted.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"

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
  void SetUp() override;
  void TearDown() override;

  // A LoadRequest whose LoadedData holds `data`, as a finished load leaves them.
  static uint32_t LoadedRequest(uint32_t data) { return LoaderPools::Finished(data); }
  // The live tasks in list order.
  static std::vector<LiveTask> LiveTasks();
  // Runs every task once.
  static void RunFrame();
  // Names of the steps heard so far, the loader's left out.
  Steps StepsWithoutLoader() const;

  std::vector<int32_t> requested_;  // the file ids asked for
  std::vector<uint32_t> handed_;    // the requests handed out for them
  StepRecorder recorder_;

 private:
  std::optional<StepWatchScope> watch_;
  std::optional<SoundCallsNoted> sound_calls_;
  std::optional<qvr1::testing::ModuleCallsNoted> noted_;
};

std::ostream& operator<<(std::ostream& out, const SubModuleTest::LiveTask& task);

}  // namespace qvr1::testing
