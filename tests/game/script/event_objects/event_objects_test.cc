// The event object list: objects queued in a frame run once and are deleted
// after one 3D pass, objects queued during the run join the same pass, a frame
// without objects has no list task, a full list deletes the new object unrun,
// and the reset of a context's event data releases that context's tables only
// (the loader's references, the pool's blocks and the stage effects).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include <string>
#include <vector>

#include "game/core/memory/mem_heap.h"
#include "game/core/tasks/task_manager.h"
#include "game/render/effect/prim_group.h"
#include "game/render/effect/prim_object.h"
#include "game/render/work/system_work.h"
#include "game/render/work/system_work_address.h"
#include "game/script/engine/script_context.h"
#include "game/script/engine/script_stack.h"
#include "game/script/event_objects/event_objects.h"
#include "game/script/event_objects/event_views.h"
#include "game/script/model_views/model_views.h"
#include "game/script/radial/radial_line_set.h"
#include "game/script/resources/slot_tables.h"
#include "game/script/scenes/event_data_reset.h"
#include "game/script/screen/stage_effects.h"
#include "game/ui/view/view_pass.h"
#include "rex/cpu/operation_table.h"
#include "rex/cpu/registration.h"
#include "rex/memory/guest_access.h"
#include "tests/game/render/game_pool.h"
#include "tests/game/script/script_fixture.h"
#include "tests/game/services/loader_pools.h"
#include "tests/support/doubles/sound_calls_noted.h"
#include "tests/support/doubles/step_recorder.h"
#include "tests/support/guest/guest_region.h"
#include "tests/support/host/log_capture.h"

// What the test kind's operations did, in order: "run <word 0>" and "delete <word 0>".
std::vector<std::string> gTrace;
// A run of an object whose stack word 0 is this queues one more object.
constexpr uint32_t kQueuesAnother = 99;

uint32_t StackWord0(uint32_t object) { return EventObjectArgument(object, 0); }
void EventObjectTestRun(uint32_t object);

void EventObjectTestDelete(uint32_t object, uint32_t /*flags*/) {
  gTrace.push_back("delete " + std::to_string(StackWord0(object)));
  MemHeapFree(object);
}
REX_FUNC(EventObjectTestDelete);

using TestMethods = rex::OperationTable<2>;
REX_GLOBAL(TestMethods, gEventObjectTestMethods);
uint32_t Methods() {
  return rex::FillOperationTable<&EventObjectTestDelete, &EventObjectTestRun>(gEventObjectTestMethods);
}

void EventObjectTestRun(uint32_t object) {
  const uint32_t word = StackWord0(object);
  gTrace.push_back("run " + std::to_string(word));
  if (word != kQueuesAnother) return;
  const EventObject& o = *rex::GuestPtr<EventObject>(object);
  rex::Store<uint32_t>(o.thread.v[kRegStack], kQueuesAnother - 1);  // the new object copies this stack
  EventObjectCreate(o.work, o.snapshot, Methods());
}
REX_FUNC(EventObjectTestRun);

// A stage effect of the primitive group, which records its release and delete.
void EventObjectTestEffectDelete(uint32_t /*effect*/, uint32_t flags) {
  gTrace.push_back("effect delete " + std::to_string(flags));
}
void EventObjectTestEffectRelease(uint32_t /*effect*/) { gTrace.push_back("effect release"); }
REX_FUNC(EventObjectTestEffectDelete);
REX_FUNC(EventObjectTestEffectRelease);

using TestEffectMethods = rex::OperationTable<3>;
REX_GLOBAL(TestEffectMethods, gEventObjectTestEffectMethods);
REX_GLOBAL(rex::be<uint32_t>, gEventObjectTestEffect);
uint32_t StageEffect() {
  *gEventObjectTestEffect = rex::FillOperationTable(
      gEventObjectTestEffectMethods, {rex::Operation<&EventObjectTestEffectDelete>(kPrimObjectDelete),
                                      rex::Operation<&EventObjectTestEffectRelease>(kPrimObjectRelease)});
  return gEventObjectTestEffect.address();
}

namespace {

using qvr1::testing::GamePool;
using qvr1::testing::HandleReferences;
using qvr1::testing::HandlesTaken;
using qvr1::testing::LoaderPools;
using qvr1::testing::StepRecorder;

class EventObjectsTest : public qvr1::testing::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    gTrace.clear();
    // A system work block, whose region record holds the view target's slots the views' pass frees.
    std::memset(rex::GuestPtr(system_work_.address()), 0, sizeof(SystemWork));
    *gSystemWork = system_work_.address();
    MemHeapConstruct(gGlobalHeap.address());
    MemGlobalHeapCreate(heap_.address(), kHeapBytes, 0);
    recorder_.otherwise = qvr1::testing::kSkip;
    slot_ = ScriptContextAlloc(-1);
    work_ = ScriptTaskSpawn(ScriptContextAddress(slot_), 0, 0) + kScriptTaskWorkOffset;
    thread_ = ScriptWorkAt(work_).thread;
  }
  // Queues an object whose stack word 0 is `word`, as a command of the thread would.
  uint32_t Queue(uint32_t word) {
    ScriptThread& thread = ScriptThreadAt(thread_);
    ScriptPushWord(thread, word);
    const uint32_t object = EventObjectCreate(work_, thread_, Methods());
    ScriptPopWord(thread);
    return object;
  }
  // The frames with a target other than the model views' own set before them; whether a pass set the views' target.
  static bool FramesPass() {
    ViewSetTarget(0, 0);
    Frames();
    return *gViewTargetView == gEventModelViews.address() + offsetof(EventModelViews, view_matrix);
  }

  void TearDown() override {
    *gSystemWork = 0;
    ScriptTest::TearDown();
  }

  static constexpr uint32_t kHeapBytes = 1 << 20;
  qvr1::testing::GuestRegion heap_{kHeapBytes};
  qvr1::testing::GuestRegion system_work_{sizeof(SystemWork)};
  StepRecorder recorder_;
  StepWatchScope watch_{recorder_};
  qvr1::testing::SoundCallsNoted sound_calls_{recorder_};
  int32_t slot_ = 0;
  uint32_t work_ = 0;
  uint32_t thread_ = 0;
};

TEST_F(EventObjectsTest, ObjectsOfAFrameRunOnceAfterOnePassAndAreDeleted) {
  const uint32_t first = Queue(1);
  Queue(2);
  Queue(3);
  const EventObject& object = *rex::GuestPtr<EventObject>(first);
  EXPECT_EQ(object.work, work_);
  EXPECT_EQ(object.snapshot, first + 12);
  EXPECT_EQ(object.thread.v[kRegStack], first + 144) << "the snapshot's stack pointer addresses the copy";
  EXPECT_EQ(gEventObjectList->count, 3);
  const uint32_t task = gEventObjectList->task;
  ASSERT_NE(task, 0u);
  EXPECT_EQ(rex::GuestPtr<TaskRecord>(task)->priority, kEventObjectTaskPriority);

  EXPECT_TRUE(FramesPass());
  EXPECT_EQ(gTrace, (std::vector<std::string>{"run 1", "delete 1", "run 2", "delete 2", "run 3", "delete 3"}));
  EXPECT_EQ(gEventObjectList->count, 0);
  EXPECT_EQ(gEventObjectList->task, 0u);

  EXPECT_FALSE(FramesPass()) << "a frame without objects has no list task and no pass";
}

TEST_F(EventObjectsTest, AnObjectQueuedDuringTheRunJoinsThatPass) {
  Queue(kQueuesAnother);
  Frames();
  EXPECT_EQ(gTrace, (std::vector<std::string>{"run 99", "delete 98", "run 98", "delete 98"}))
      << "the first object's copy was changed by its run";
  EXPECT_EQ(gEventObjectList->task, 0u);
}

TEST_F(EventObjectsTest, AFullListDeletesTheNewObjectUnrun) {
  for (int32_t i = 0; i < kEventObjectCapacity; ++i) EventObjectListAdd(gEventObjectList.address(), 0);
  qvr1::testing::LogCapture log;
  Queue(7);
  EXPECT_EQ(gTrace, std::vector<std::string>{"delete 7"});
  EXPECT_TRUE(qvr1::testing::LogHas(log, "one more is deleted unrun"));
  EXPECT_EQ(gEventObjectList->count, kEventObjectCapacity);
}

TEST_F(EventObjectsTest, ResetOfAContextsEventDataKeepsTheOtherContextsTables) {
  GamePool pool;
  LoaderPools loader;
  Queue(5);
  const uint32_t kept = LoaderPools::Handle(1), model = LoaderPools::Handle(1), sound = LoaderPools::Handle(2);
  (*gEventModelSlots)[0][2].plain_handle = kept;
  (*gEventModelSlots)[1][2].plain_handle = model;
  const int32_t blocks = GamePool::BlocksInUse();
  (*gEventModelSlots)[1][2].instance = GamePool::Block(64);
  (*gEventSoundFiles)[1][15].c.handle = sound;
  (*gEventDataSlots)[1][3].data = 0x500;
  (*gRadialLineSets)[0][1].count = 7;
  (*gRadialLineSets)[1][0].count = 8;
  (*gRadialLineSets)[1][1].lines[127].fade_step.w = 9.0f;
  (*gEventStageFxFlags)[1] = 1;
  PrimGroup& effects = SystemWorkAt(SystemWorkBlock()).prim_group;
  effects.slots[3] = StageEffect();
  rex::Store<float>(0x82000988, 0.5f);

  EventObjectsLoad(1);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"delete 5", "effect release", "effect delete 1"}))
      << "queued objects are deleted unrun, then the stage effects go";
  EXPECT_EQ(gEventObjectList->task, 0u);
  EXPECT_EQ(HandleReferences(model), -1);
  EXPECT_EQ(HandleReferences(sound), 1) << "the sound file's entry held one of its references";
  EXPECT_EQ(HandleReferences(kept), 1);
  EXPECT_EQ(GamePool::BlocksInUse(), blocks) << "the instance is freed";
  EXPECT_EQ(effects.slots[3], 0u);
  EXPECT_EQ((*gEventModelSlots)[1][2].instance, 0u);
  EXPECT_EQ((*gEventDataSlots)[1][3].data, 0u);
  EXPECT_EQ((*gRadialLineSets)[1][0].count, 0) << "both of the context's radial line sets are cleared";
  EXPECT_EQ((*gRadialLineSets)[1][1].lines[127].fade_step.w, 0.0f);
  EXPECT_EQ((*gRadialLineSets)[0][1].count, 7);
  EXPECT_EQ((*gEventStageFxFlags)[1], 0);
  EXPECT_EQ((*gEventModelSlots)[0][2].plain_handle, kept);
  EXPECT_EQ(gEventViewParams->inputs_b[1], 0.5f);
  EXPECT_EQ(gEventViewParams->near_distance, 1.0f);

  gTrace.clear();
  effects.slots[3] = StageEffect();
  EventObjectsLoad(1);
  EXPECT_TRUE(gTrace.empty()) << "without the stage effect flag the effects stay";
  EXPECT_EQ(HandlesTaken(), 2);
}

}  // namespace
