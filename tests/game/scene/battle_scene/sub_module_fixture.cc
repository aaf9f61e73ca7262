#include "tests/game/scene/battle_scene/sub_module_fixture.h"

#include <fmt/format.h>

#include "game/core/tasks/task_manager.h"
#include "game/services/loader/loader_records.h"
#include "sdk/crt/allocation.h"

namespace qvr1::testing {

namespace {

constexpr int32_t kTaskCount = 64;
constexpr int32_t kTaskUserSize = 64;

}  // namespace

void SubModuleTest::SetUp() {
  ModelTest::SetUp();
  TaskSystemInit(kTaskCount, kTaskUserSize);
  recorder_.stand_ins["LoaderRequest"] = [this](StepArguments arguments) -> std::optional<StepValue> {
    requested_.push_back(std::get<int32_t>(arguments[0]));
    return kFirstRequest + static_cast<uint32_t>(requested_.size()) - 1;
  };
  recorder_.stand_ins["LoaderClose"] = [this](StepArguments arguments) -> std::optional<StepValue> {
    closed_.push_back(std::get<uint32_t>(arguments[0]));
    return std::monostate{};
  };
  recorder_.stand_ins["LoaderReleaseData"] = [this](StepArguments arguments) -> std::optional<StepValue> {
    released_.push_back(std::get<uint32_t>(arguments[0]));
    return std::monostate{};
  };
  watch_.emplace(recorder_);
}

void SubModuleTest::TearDown() {
  watch_.reset();
  sdk::crt::free(gTaskList->records);
  sdk::crt::free(gTaskList->free_ring);
  for (uint32_t block : blocks_) sdk::crt::free(block);
  ModelTest::TearDown();
}

uint32_t SubModuleTest::LoadedRequest(uint32_t data) {
  const uint32_t request = sdk::crt::calloc(1, sizeof(LoadRequest));
  const uint32_t handle = sdk::crt::calloc(1, sizeof(LoadedData));
  blocks_.push_back(request);
  blocks_.push_back(handle);
  rex::GuestPtr<LoadRequest>(request)->handle = handle;
  rex::GuestPtr<LoadedData>(handle)->data = data;
  return request;
}

std::vector<SubModuleTest::LiveTask> SubModuleTest::LiveTasks() {
  std::vector<LiveTask> tasks;
  const uint32_t tail = gTaskList.address() + offsetof(TaskList, tail);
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
    if (name.rfind("Loader", 0) != 0) names.push_back(name);
  }
  return names;
}

std::ostream& operator<<(std::ostream& out, const SubModuleTest::LiveTask& task) {
  return out << fmt::format("{{0x{:X}, 0x{:X}, 0x{:X}}}", task.priority, task.group_bits, task.class_bits);
}

}  // namespace qvr1::testing
