/*
 * Posts scenes into two request slots and runs a ring queue whose head entry is the scene in
 * force. A push into an empty queue posts its scene at once; later entries wait until a pop
 * advances the head and posts the next one. The queue lives in gGameState, the slots and the
 * argument in globals of their own.
 */
#include "game/scene/flow/dispatch/scene_requests.h"

#include "game/scene/flow/records/game_state.h"
#include "game/scene/flow/signals/flow_words.h"
#include "rex/cpu/registration.h"
#include "rex/logging/log.h"

namespace {

// The queue's slot of an index word (kept within the ring whatever the word holds).
uint32_t Slot(int32_t index) { return static_cast<uint32_t>(index) % kSceneQueueCapacity; }
// Wraps through Slot: with eight entries, index 7 gives 8 % 8 = 0.
int32_t NextSlot(int32_t index) { return static_cast<int32_t>(Slot(index + 1)); }

}  // namespace

void SceneRequest(int32_t scene, int32_t argument) {
  if (*gSceneRequest == kNoScene) {
    *gSceneRequest = scene;
  } else {
    *gScenePending = scene;
  }
  *gSceneArg = argument;
}

int32_t SceneQueuePush(int32_t scene, int32_t argument) {
  GameState& state = *gGameState;
  const int32_t count = state.queue_count;
  if (count >= static_cast<int32_t>(kSceneQueueCapacity)) {
    rex::log::Get("scene").error("the scene queue is full ({} entries); scene {} is not queued", count, scene);
    return count;
  }
  const int32_t tail = state.queue_tail;
  state.queue[Slot(tail)] = SceneQueueEntry{scene, argument};
  state.queue_tail = NextSlot(tail);
  // The count here is from before the push, so only the first entry is posted; SceneQueuePop posts
  // the rest.
  if (count == 0) SceneRequest(scene, argument);
  state.queue_count = count + 1;
  return count + 1;
}

int32_t SceneQueuePop() {
  GameState& state = *gGameState;
  const int32_t count = state.queue_count;
  if (count <= 0) return 0;
  // The head advances even when the last entry leaves, so it meets the tail again and the next
  // push lands in the head's slot.
  state.queue_head = NextSlot(state.queue_head);
  state.queue_count = count - 1;
  if (count > 1) {
    const SceneQueueEntry& entry = state.queue[Slot(state.queue_head)];
    SceneRequest(entry.scene, entry.argument);
  }
  return count - 1;
}

void SceneQueueEmpty() {
  GameState& state = *gGameState;
  state.queue_count = 0;
  state.queue_tail = 0;
  state.queue_head = 0;
}

void FlowSetReturnScene(int32_t scene, int32_t argument) {
  gGameState->return_scene = scene;
  gGameState->return_argument = argument;
}

void FlowPostInterrupt(int32_t scene) {
  gGameState->interrupt = 1;
  gGameState->interrupt_scene = scene;
}

REX_FUNC(SceneRequest);
REX_FUNC(SceneQueuePush);
REX_FUNC(SceneQueuePop);
REX_FUNC(FlowSetReturnScene);
REX_FUNC(FlowPostInterrupt);
