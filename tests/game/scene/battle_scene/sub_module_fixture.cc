/*
 * Puts a task system and a step recorder on top of the model fixture and reads back what the
 * module tests compare, the live tasks and the recorded steps. SetUp answers each loader request
 * with a finished handle and then attaches the observers; TearDown removes them in reverse order
 * before the task arrays are freed.
 */
#include "tests/game/scene/battle_scene/sub_module_fixture.h"

#include <fmt/format.h>

#include "game/core/tasks/task_manager.h"
#include "sdk/crt/allocation.h"

namespace qvr1::testing {

namespace {

constexpr int32_t kModuleTaskCount = 64;
constexpr int32_t kModuleTaskUserSize = 64;

}  // namespace

void SubModuleTest::SetUp() {
  ModelTest::SetUp();
  TaskSystemInit(kModuleTaskCount, kModuleTaskUserSize);
  recorder_.stand_ins.IfAsked("LoaderRequest") = [this](StepArguments arguments) -> std::optional<StepValue> {
    requested_.push_back(std::get<int32_t>(arguments[0]));
    // One handle is added for each request, so both lists share their indices.
    handed_.push_back(LoaderPools::Finished());
    return handed_.back();
  };
  watch_.emplace(recorder_);
  sound_calls_.emplace(recorder_);
  noted_.emplace();
}

void SubModuleTest::TearDown() {
  noted_.reset();
  sound_calls_.reset();
  watch_.reset();
  sdk::crt::free(gTaskList->records);
  sdk::crt::free(gTaskList->free_ring);
  ModelTest::TearDown();
}

std::vector<SubModuleTest::LiveTask> SubModuleTest::LiveTasks() {
  std::vector<LiveTask> tasks;
  const uint32_t tail = gTaskList.address() + offsetof(TaskList, tail);
  // The list ends at the tail node inside the list itself, not at 0. Dead records can still be
  // linked, so they are skipped.
  for (uint32_t task = gTaskList->head.next; task != tail; task = rex::GuestPtr<TaskRecord>(task)->next) {
    const TaskRecord& record = *rex::GuestPtr<TaskRecord>(task);
    if (record.update != kTaskDead) tasks.push_back({record.priority, record.group_bits, record.class_bits});
  }
  return tasks;
}

void SubModuleTest::RunFrame() { TaskRunAll(); }

Steps SubModuleTest::StepsWithoutLoader() const {
  Steps names;
  for (const std::string& name : recorder_.Names()) {
    // A match at position 0 means the name starts with "Loader".
    if (name.rfind("Loader", 0) != 0) names.push_back(name);
  }
  return names;
}

std::ostream& operator<<(std::ostream& out, const SubModuleTest::LiveTask& task) {
  return out << fmt::format("{{0x{:X}, 0x{:X}, 0x{:X}}}", task.priority, task.group_bits, task.class_bits);
}

}  // namespace qvr1::testing
