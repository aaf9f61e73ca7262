#include "game/script/event_scenes.h"

#include "game/scene/flow/flow_words.h"
#include "game/scene/flow/scene_requests.h"
#include "rex/cpu/registration.h"

namespace {
constexpr int32_t kDemoEventRequest = 1;
constexpr int32_t kStartScene = 3;
}  // namespace

// Clears nothing: there is no event scene.
void EventSceneReset() {}
// Clears nothing, like EventSceneReset.
void EventSceneBlockReset() {}
// Starts nothing, like EventSceneReset.
void EventSceneStart(int32_t /*id*/) {}
// Starts nothing, like EventSceneReset.
void EventSceneStartForMode() {}

void EventSceneRequestNext() {
  if (*gSceneRequest == kDemoEventRequest) SceneRequest(kStartScene, 0);
  EventSceneSwapSlot();
}

// Swaps nothing, like EventSceneReset.
void EventSceneSwapSlot() {}
// Releases nothing, like EventSceneReset.
void EventSceneSlotRelease() {}
// Releases nothing, like EventSceneReset.
void EventSceneRelease() {}

REX_FUNC(EventSceneReset);
REX_FUNC(EventSceneBlockReset);
REX_FUNC(EventSceneStart);
REX_FUNC(EventSceneStartForMode);
REX_FUNC(EventSceneRequestNext);
REX_FUNC(EventSceneSwapSlot);
REX_FUNC(EventSceneSlotRelease);
REX_FUNC(EventSceneRelease);
