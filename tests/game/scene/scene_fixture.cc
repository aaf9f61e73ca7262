#include "tests/game/scene/scene_fixture.h"

#include <cstring>

#include "game/core/tasks/task_create_named.h"
#include "game/core/tasks/task_manager.h"
#include "game/platform/renderer/renderer.h"
#include "game/platform/system/system_object.h"
#include "game/platform/users/achievement_service.h"
#include "game/platform/users/user_context_service.h"
#include "game/render/work/system_work.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "sdk/crt/allocation.h"
#include "tests/support/guest/live_tasks.h"

namespace qvr1::testing {

FakePlatform& Platform() {
  static FakePlatform platform;
  return platform;
}

}  // namespace qvr1::testing

using qvr1::testing::Platform;

uint32_t ScTestNotify(uint32_t, uint32_t value) {
  Platform().calls.push_back("notify " + std::to_string(value));
  return 1;
}
int32_t ScTestRun(uint32_t, int32_t kind) {
  Platform().calls.push_back("run " + std::to_string(kind));
  return 1;
}
int32_t ScTestMode(uint32_t) { return Platform().mode; }
int32_t ScTestStatus(uint32_t) { return Platform().status; }
uint32_t ScTestStartup(uint32_t, uint32_t value) {
  Platform().calls.push_back("startup " + std::to_string(value));
  return 1;
}
void ScTestContext(uint32_t, int32_t user, uint32_t id, uint32_t value) {
  Platform().contexts.push_back(std::to_string(user) + " " + std::to_string(id) + " " + std::to_string(value));
}
int32_t ScTestUserCount(uint32_t) { return static_cast<int32_t>(Platform().users.size()); }
int32_t ScTestUserAt(uint32_t, int32_t index) { return Platform().users.at(static_cast<size_t>(index)); }
void ScTestTaskIdle(uint32_t) {}
REX_FUNC(ScTestNotify);
REX_FUNC(ScTestRun);
REX_FUNC(ScTestMode);
REX_FUNC(ScTestStatus);
REX_FUNC(ScTestStartup);
REX_FUNC(ScTestContext);
REX_FUNC(ScTestUserCount);
REX_FUNC(ScTestUserAt);
REX_FUNC(ScTestTaskIdle);

namespace qvr1::testing {

namespace {

constexpr int32_t kTaskCount = 64;
constexpr int32_t kTaskUserSize = 64;
constexpr uint32_t kComponentSlots = 11;

}  // namespace

void SceneTest::SetUp() {
  GuestTest::SetUp();
  Platform() = FakePlatform{};
  TaskSystemInit(kTaskCount, kTaskUserSize);
  work_ = Block(sizeof(SystemWork));
  *gSystemWork = work_;
  gSystem->renderer.object = Block(sizeof(Renderer));
  // A component object: its table word, then its table.
  const auto component = [this](rex::OperationSlots slots) {
    const uint32_t object = Block(4 + 4 * kComponentSlots);
    rex::Store<uint32_t>(object, object + 4);
    rex::WriteOperationSlots(rex::GuestPtr<rex::OperationTable<kComponentSlots>>(object + 4)->slots, slots);
    return object;
  };
  using rex::Operation;
  gSystem->components[0].object =
      component({Operation<&ScTestNotify>(kAchievementSetCount), Operation<&ScTestRun>(kAchievementAward),
                 Operation<&ScTestMode>(kAchievementGetMode), Operation<&ScTestStatus>(kAchievementGetStatus),
                 Operation<&ScTestStartup>(kAchievementSetCallback)});
  gSystem->components[3].object = component({Operation<&ScTestContext>(kUserContextQueueContext),
                                             Operation<&ScTestUserCount>(kUserContextGetUserCount),
                                             Operation<&ScTestUserAt>(kUserContextGetUserIndex)});
}

void SceneTest::TearDown() {
  sdk::crt::free(gTaskList->records);
  sdk::crt::free(gTaskList->free_ring);
  for (uint32_t block : blocks_) sdk::crt::free(block);
  GuestTest::TearDown();
}

uint32_t SceneTest::Block(uint32_t size) {
  const uint32_t block = sdk::crt::malloc(size);
  std::memset(rex::GuestPtr(block), 0, size);
  blocks_.push_back(block);
  return block;
}

uint32_t SceneTest::CreateTask(uint32_t priority) {
  return TaskCreateNamed(rex::GuestAddressOfFunction<&ScTestTaskIdle>(), 0, priority, 1, 1, "task");
}

std::vector<uint32_t> SceneTest::LivePriorities() { return LiveTaskPriorities(); }

void TakeOverBattleSceneParts(StepRecorder& recorder) {
  recorder.stand_ins.IfAsked(
      {"SceneSlotsReset",         "SceneSlotsLoad",        "SceneSlotsBind",          "SceneSlotsStart",
       "SceneSlotsRelease",       "BattleSceneKillTasks",  "BattleSceneStageLoad",    "BattleSceneStageBind",
       "BattleSceneStageStart",   "BattleSceneStageStop",  "BattleSceneStageRelease", "BattleSceneCameraReset",
       "BattleSceneCameraLoad",   "BattleSceneCameraBind", "BattleSceneCameraStart",  "BattleSceneCameraRelease",
       "SceneObjectSetReset",     "SceneObjectSetLoad",    "SceneObjectSetBind",      "SceneObjectSetStart",
       "SceneObjectSetKillTasks", "SceneObjectSetRelease", "SceneSteerSetup",         "SpinGaugeBind",
       "SpinGaugeStart"},
      kSkip);
  // No stream channel is made here: the music is heard, not played.
  recorder.stand_ins.IfAsked({"StreamPause", "StreamSetVolume", "StreamStop"}, kSkip);
  recorder.stand_ins.IfAsked("StreamPlay") = Gives(0);
}

}  // namespace qvr1::testing
