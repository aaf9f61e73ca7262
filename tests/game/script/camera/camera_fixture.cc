/*
 * Puts heap, light pool, object list and renderer on top of the model slot fixture, then lets
 * tests hold operands across calls and run queued objects by hand.
 */
#include "tests/game/script/camera/camera_fixture.h"

#include "game/core/memory/mem_heap.h"
#include "game/model/light/scene_lights.h"
#include "game/script/engine/script_stack.h"
#include "game/script/event_objects/event_objects.h"

namespace qvr1::testing {

void CameraTest::SetUp() {
  ModelSlotTest::SetUp();
  MemHeapConstruct(gGlobalHeap.address());
  MemGlobalHeapCreate(heap_.address(), kHeapBytes, 0);
  SceneLightPoolInit();
  EventObjectListReset(gEventObjectList.address());
  renderer_.emplace();
}

void CameraTest::TearDown() {
  // Goes first, the reverse of SetUp, while the base fixture is still up.
  renderer_.reset();
  ModelSlotTest::TearDown();
}

void CameraTest::Hold(const std::vector<uint32_t>& words) {
  // The last push is word 0, so {0, 1, 2} is pushed as 2, 1, 0.
  for (auto word = words.rbegin(); word != words.rend(); ++word) ScriptPushWord(CallingThread(), *word);
}

void CameraTest::Drop(int n) {
  for (int i = 0; i < n; ++i) ScriptPopWord(CallingThread());
}

int32_t CameraTest::RunObjects() {
  // Taken before the run and the reset, so it counts what was queued on entry.
  const int32_t queued = QueuedObjects();
  EventObjectListRun(gEventObjectList.address());
  EventObjectListReset(gEventObjectList.address());
  return queued;
}

int32_t CameraTest::QueuedObjects() { return gEventObjectList->count; }

}  // namespace qvr1::testing
